#pragma once

#include <QStringList>
#include <QWizardPage>

class QCheckBox;
class QListWidget;

// The add-keywords wizard's last page: the entries to add, and whether the
// profile's ranks are updated at once. Finish refuses an empty list.
class AddFinishedPage final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddFinishedPage)

public:
    explicit AddFinishedPage(QWidget *parent = nullptr);

    // Shown when the page is next entered.
    void setKeywords(const QStringList &keywords) { m_keywords = keywords; }

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    int nextId() const override { return -1; }

signals:
    void isUpdateImmediatelyChanged(bool update);

private:
    QStringList m_keywords;
    QListWidget *m_list;
    QCheckBox *m_update;
};
