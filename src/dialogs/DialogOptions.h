#pragma once

#include <QDialog>

class ProgramOptions;

// The options window with its seven pages: 0 General, 1 Automatic, 2 Schedule,
// 3 API Key, 4 Report, 5 Updates, 6 Advanced. On acceptance it has written its
// controls into the options object, unsaved.
// Until its pages are built it shows nothing: running it ends at once, rejected.
class DialogOptions final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogOptions)

public:
    DialogOptions(ProgramOptions *options, int pageIndex, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogOptions() override;

    // The page the window was opened on.
    int getCurrentPageIndex() const { return m_pageIndex; }
    ProgramOptions *options() const { return m_options; }

    int exec() override { return QDialog::Rejected; }

private:
    ProgramOptions *m_options;
    int m_pageIndex;
};
