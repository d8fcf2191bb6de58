#pragma once

#include <QWizardPage>

class QTextEdit;

// Keywords typed one per line. Lines are trimmed and blank ones dropped, so
// what is handed over is what will be stored.
class ManuallyInputPage final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManuallyInputPage)

public:
    explicit ManuallyInputPage(QWidget *parent = nullptr);

    bool validatePage() override;
    int nextId() const override;

signals:
    void keywordsChanged(const QStringList &keywords);

private:
    QTextEdit *m_text;
};
