#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class KeywordProject;
class ProxyItem;
class Ui_DialogProxyManage;

// The proxy manager. Every change is stored at once through the rank
// database; nothing waits for the dialog to close. Its Close button accepts,
// the window's close control and Escape reject; however it ends, the main
// window then hands the checks the new proxy list.
//
// "Customized Proxy List" lists the user's own proxies (method "Customize")
// with the password masked, never in clear, and adds one (DialogAddProxy),
// imports a proxy list file (ProxyListFile: lines without an address or a
// usable port are skipped and counted), removes the selected ones or all of
// them (each after a question that defaults to No). The list is read again
// from the store after every change, so it never shows a proxy that was not
// stored. The status-check row stays hidden; no proxy is tested here.
//
// "Set Proxy Area" lists the catalogue entries of the chosen profile's first
// keyword with the area (a country of the stored proxies, whatever their
// method) that holds each one, and sets, resets, sets for every entry of
// every profile, or clears every assignment. An assignment key (profile URL,
// "#", entry) is held by at most one area. A profile URL with "#" in it never
// shows an area: a stored key is matched up to its first "#".
//
// The proxy records of each fill are read once and freed when it is done, so
// decrypted passwords do not pile up. The profile list belongs to the caller
// and is only read.
class DialogProxyManage final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogProxyManage)

public:
    explicit DialogProxyManage(QWidget *parent = nullptr);
    ~DialogProxyManage() override;

    // The profiles whose search engines get proxy areas; fills the profile
    // box, whose first profile is then listed.
    void setProfileList(const QList<KeywordProject *> &projects);
    QList<KeywordProject *> profileList() const { return m_projects; }

public slots:
    // The status-check row's end; nothing runs a check.
    void slotFinishCheckStatus();
    void updateProxyStatus(const QString &address, int port, const QString &status);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonImportProxyFromFile_clicked();
    void on_pushButtonSetProxyAreaForAll_clicked();
    void on_pushButtonResetAll_clicked();
    void on_pushButtonRemoveAllCustomizedProxy_clicked();
    // No control runs the next two; named without "on_", as no widget of
    // theirs exists to connect by name.
    void slotCancelAutoDetect();
    // Removes the free proxies that stopped working.
    void slotRemoveFreeProxy();
    void on_pushButtonClose_clicked();
    void on_pushButtonClearAssignedProxy_clicked();
    void on_pushButtonAssignProxy_clicked();
    void on_pushButtonCancelCheckProxyStatus_clicked();
    void on_pushButtonCheckProxyStatus_clicked();
    void on_pushButtonRemoveProxy_clicked();
    void on_pushButtonAddProxy_clicked();
    // Lists the engines of the profile with that URL and their areas.
    void slotSwitchProfileEngines(const QString &url);

private:
    void loadProxyList();
    void loadProxyAreas();
    // Both lists from one read of the proxies, then the engine rows again.
    void reloadAfterProxyChange();
    void fillProxyList(const QList<ProxyItem *> &proxies);
    void fillProxyAreas(const QList<ProxyItem *> &proxies);
    void fillProfileCombo();
    void showCurrentProfileEngines();
    // Removes the proxies of the stored records that `pick` chooses.
    void removeStoredProxies(const std::function<bool(const ProxyItem *)> &pick);
    QString assignmentKey(const QString &entry) const;
    QString noAreaCaption() const;

    Ui_DialogProxyManage *ui;
    QList<KeywordProject *> m_projects;
};
