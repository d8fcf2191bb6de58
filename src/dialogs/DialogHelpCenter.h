#pragma once

#include <QDialog>

class Ui_DialogHelpCenter;

// The help center: six fixed pages in a tool box (five answers to frequent
// questions and the legend of the keyword update lights), always opened on
// the first, and a Close button. It writes nothing. Its web links are not
// part of the translated texts' addresses: each text holds "%1" (and "%2")
// where the dialog puts the address, so a language pack cannot change where
// a link points; a link opens only when it is http or https.
class DialogHelpCenter final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogHelpCenter)

public:
    explicit DialogHelpCenter(QWidget *parent = nullptr);
    ~DialogHelpCenter() override;

private:
    Ui_DialogHelpCenter *ui;
};
