#pragma once

#include <QDialog>

// The PDF report window, in "Basic" or "Graphic" mode.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogGraphicPdf final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogGraphicPdf)

public:
    explicit DialogGraphicPdf(QWidget *parent = nullptr);
    ~DialogGraphicPdf() override;

    void setReportMode(const QString &mode) { m_reportMode = mode; }
    QString reportMode() const { return m_reportMode; }

    int exec() override { return QDialog::Rejected; }

private:
    QString m_reportMode;
};
