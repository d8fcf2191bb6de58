#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QThread>
#include <QUrl>

#include <atomic>

class Http;
class Update;
class WaitCancel;

// One update action at a time on its own thread: the check fetches the update
// file, reads it into entries, filters them against what is installed and
// ends with exactly one of updatesChecked(bool), updateMessage(...) and
// updatesCancelled(), the last thing the thread does. A cancelled object
// stays cancelled: make a new one for the next check.
//
// The update file: a platform block "#LINUX_DYNAMIC{ ... }" and a common block
// "#COMMON{ ... }", each holding items "#FILE:n ... #END:n" numbered from 0,
// whose attributes are written name="value". A "}" ends a block wherever it
// stands, so no value may hold one. It is read only once its signature (its
// address plus ".sig") verifies under the publisher's key. An entry whose
// address is not https, or whose install target could leave the program's
// folder, is dropped; an installer is offered only for a version of the
// program newer than the running one, and only when the entry names the
// installer's SHA-256 and size (minVersionSha256, minVersionSize), which the
// update center holds the download to.
class Updates final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Updates)

public:
    enum Action { None = 0, Check = 1, Download = 2, Install = 3 };

    explicit Updates(const QString &applicationFolder);
    // Deletes the entries and the downloader; the owner ends the thread first.
    ~Updates() override;

    void checkForUpdates(const QString &updateFileUrl);
    // Downloads the chosen entries into the update folder, each with its
    // signature (its address plus ".sig"), then writes the install script.
    // An entry counts as downloaded only once its signature verifies under
    // the publisher's key.
    void downloadUpdates();
    // Sets the action to none and the cancel request, and aborts the running
    // fetch. The running action ends with updatesCancelled().
    void cancel();
    // Hands the install script to the platform's updater; false when nothing
    // was started (always so on Linux, which has no updater).
    bool runUpdater();

    // Drops the entries that offer nothing new; true when any remain.
    bool hasUpdates();
    // Whether the last check got no update file it can trust (not counting a
    // cancel): fetching it or its signature failed, either was larger than
    // 1 MiB, or the signature does not verify under the publisher's key.
    // "Nothing found" is then no answer at all.
    bool checkFailed() const { return m_checkFailed.load(); }

    int getUpdatesCount() const { return int(m_entries.size()); }
    Update *getUpdate(int index) const;
    int getDownloadedSize() const { return m_downloadedSize; }
    int getTotalSize() const { return m_totalSize; }

    // The folder updater and install script live in: the private temporary
    // folder of this run.
    static QString updateFolder();
    static bool updaterExists(const QString &folder);

    // Reads the update file's blocks into entries (nothing once cancelled).
    void parseUpdateFile(const QString &text);
    // Appends one entry per item of one block.
    void parseUpdateItems(const QString &block);
    // Writes the install script for the whole list; false when it cannot.
    bool writeInstallScript();

signals:
    void updatesChecked(bool updatesFound);
    // The installer at url offers that version; it is the file of `size`
    // bytes whose SHA-256 is `sha256` (32 bytes).
    void updateMessage(const QString &version, const QString &url, const QByteArray &sha256, qint64 size);
    void updatesCancelled();
    void progressCheckUpdate(int percent);
    void downloadingUpdate(int index, int filePercent, int totalPercent);
    void downloadUpdateFinished(int index);
    void downloadUpdateError(int index);
    void downloadsFinished();
    void readyToInstallUpdates();
    void failedToInstallUpdates();

protected:
    void run() override;

private slots:
    void downloadEvent(int done, int total);
    void downloadFinished(const QFileInfo &file);
    void downloadError(int code);
    // On the downloader's thread: starts the current entry's file, or its
    // signature, into the update folder.
    void startTransfer(int index, bool signature);

private:
    void runCheck();
    // A page fetch for the check; empty, with ok false, when it failed.
    QByteArray fetch(const QUrl &url, bool *ok);
    void runDownload();
    void runInstall();
    void advance();
    int nextChosen(int after) const;
    QString downloadPath(int index) const;
    bool isCancelRequested() const { return m_cancelRequested.load(); }

    QString m_applicationFolder;
    QList<Update *> m_entries;
    Http *m_downloader;
    WaitCancel *m_waitCancel;
    // Ends the download action's wait once its last transfer is through.
    WaitCancel *m_downloadWake;
    QString m_updateFileUrl;
    std::atomic<int> m_action{None};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_checkFailed{false};
    std::atomic<int> m_currentEntry{-1};
    // The check is fetching the update file's signature: no progress to show.
    std::atomic<bool> m_checkingSignature{false};
    // The download action is fetching the current entry's signature.
    bool m_fetchingSignature = false;
    int m_totalSize = 0;
    int m_finishedSize = 0;
    int m_downloadedSize = 0;
};
