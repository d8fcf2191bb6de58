#pragma once

#include <QDialog>
#include <QList>

class KeywordProject;

// The proxy manager; it stores proxies and their areas itself. Its Close
// button accepts, closing the window rejects.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogProxyManage final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogProxyManage)

public:
    explicit DialogProxyManage(QWidget *parent = nullptr);
    ~DialogProxyManage() override;

    // The profiles whose search engines get proxy areas.
    void setProfileList(const QList<KeywordProject *> &projects) { m_projects = projects; }
    QList<KeywordProject *> profileList() const { return m_projects; }

    int exec() override { return QDialog::Rejected; }

private:
    QList<KeywordProject *> m_projects;
};
