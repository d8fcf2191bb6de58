#pragma once

#include <QWizardPage>

class QRadioButton;

// The add-keywords wizard's first page: where the keywords come from.
class IntroPage final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntroPage)

public:
    explicit IntroPage(QWidget *parent = nullptr);
    int nextId() const override;

private:
    QRadioButton *m_manual;
    QRadioButton *m_file;
    QRadioButton *m_profile;
};
