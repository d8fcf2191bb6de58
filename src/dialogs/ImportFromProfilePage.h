#pragma once

#include <QWizardPage>

class QComboBox;
class QListWidget;

// Offers, ticked, the keywords of another profile that the wizard's profile
// does not have (compared exactly, case counting), sorted by character code.
// The wizard's own profile is never offered. Refilled each time it is entered.
class ImportFromProfilePage final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportFromProfilePage)

public:
    explicit ImportFromProfilePage(QWidget *parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

signals:
    void keywordsChanged(const QStringList &keywords);

private slots:
    void fillKeywordsForProfile(const QString &url);

private:
    QString ownProfile() const;

    QComboBox *m_profiles;
    QListWidget *m_keywords;
};
