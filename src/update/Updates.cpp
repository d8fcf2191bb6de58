#include "Updates.h"

#include "Http.h"
#include "Update.h"
#include "UpdateSignature.h"
#include "catalogue/ProgramConstants.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "platform/WaitCancel.h"
#include "platform/Waits.h"
#include "settings/Language.h"
#include "settings/LanguageManager.h"
#include "settings/Utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>

namespace {

// Between reading the update file and filtering it.
constexpr int kCheckPauseMs = 650;
// Between two looks of the download action at its progress (it is also
// woken when the last transfer ends).
constexpr int kDownloadPollMs = 100;
// The update file and its signature are small; it is fetched at every start.
constexpr qint64 kMaxUpdateFileBytes = 1024 * 1024;

// The text after `name="` up to the next double quote; empty when the
// attribute is missing or has no closing quote. An empty value reads empty.
QString attribute(const QString &item, const QString &name)
{
    const QString opener = name + QStringLiteral("=\"");
    const qsizetype start = item.indexOf(opener);
    if (start < 0)
        return QString();
    const qsizetype from = start + opener.size();
    const qsizetype end = item.indexOf(QLatin1Char('"'), from);
    return end < 0 ? QString() : item.mid(from, end - from);
}

// The first occurrence of the marker that no further digit follows, so item
// 1's markers never match inside item 10's.
qsizetype findNumberMarker(const QString &text, const QString &marker, qsizetype from)
{
    for (qsizetype at = text.indexOf(marker, from); at >= 0; at = text.indexOf(marker, at + 1)) {
        const qsizetype after = at + marker.size();
        if (after >= text.size() || !text.at(after).isDigit())
            return at;
    }
    return -1;
}

QString itemText(const QString &block, int number)
{
    const QString opener = QStringLiteral("#FILE:%1").arg(number);
    const qsizetype start = findNumberMarker(block, opener, 0);
    if (start < 0)
        return QString();
    const qsizetype from = start + opener.size();
    const qsizetype end = findNumberMarker(block, QStringLiteral("#END:%1").arg(number), from);
    return end < 0 ? QString() : block.mid(from, end - from);
}

bool isTrue(const QString &value)
{
    return value.toLower() == QLatin1String("true");
}

bool namesProgram(const QString &installTo)
{
    return installTo.toLower() == QLatin1String("this");
}

// An install target joined to the application folder must name a file inside
// it, on every system: it begins with "/", holds no backslash, drive colon or
// control character (the install script has one command per line), and keeps
// no ".." once normalised.
bool staysInside(const QString &applicationFolder, const QString &installTo)
{
    if (namesProgram(installTo))
        return true;
    if (!installTo.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar ch : installTo) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.category() == QChar::Other_Control)
            return false;
    }
    const QString relative = QDir::cleanPath(installTo.mid(1));
    if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1Char('/')) ||
        relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return false;
    const QString folder = QDir::cleanPath(applicationFolder);
    return QDir::cleanPath(applicationFolder + installTo).startsWith(folder + QLatin1Char('/'));
}

// The 32 bytes of a SHA-256 written as 64 hex digits (either case); empty
// for any other text.
QByteArray sha256FromHex(const QString &hex)
{
    if (hex.size() != 64)
        return QByteArray();
    for (const QChar ch : hex) {
        const char16_t c = ch.unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return QByteArray();
    }
    return QByteArray::fromHex(hex.toLatin1());
}

// An address an entry names must be https; an empty one names nothing.
bool isSafeAddress(const QString &address)
{
    if (address.isEmpty())
        return true;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

Updates::Updates(const QString &applicationFolder)
    : m_applicationFolder(applicationFolder)
    , m_downloader(new Http(true))
    , m_waitCancel(new WaitCancel)
    , m_downloadWake(new WaitCancel)
{
    m_downloader->setMaxPageBytes(kMaxUpdateFileBytes);
    connect(m_downloader, &Http::downloadEvent, this, &Updates::downloadEvent);
    connect(m_downloader, &Http::downloadFinished, this, &Updates::downloadFinished);
    connect(m_downloader, &Http::downloadError, this, &Updates::downloadError);
}

Updates::~Updates()
{
    qDeleteAll(m_entries);
    delete m_downloader;
    delete m_waitCancel;
    delete m_downloadWake;
}

void Updates::checkForUpdates(const QString &updateFileUrl)
{
    m_updateFileUrl = updateFileUrl;
    m_action = Check;
    start(QThread::InheritPriority);
}

void Updates::downloadUpdates()
{
    m_action = Download;
    start(QThread::InheritPriority);
}

void Updates::cancel()
{
    m_action = None;
    m_cancelRequested = true;
    m_waitCancel->cancel();
    m_downloadWake->cancel();
    // Refuses the fetch that the thread may be about to start, too: its owner
    // may block on the thread next, and that fetch would wait for the owner.
    m_downloader->shutDown();
}

Update *Updates::getUpdate(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

QString Updates::updateFolder()
{
    return Platform::privateTempFolder();
}

bool Updates::updaterExists(const QString &folder)
{
    return QFile::exists(folder + QStringLiteral("/..") + updaterProgramPath());
}

void Updates::run()
{
    // A cancel that came before the action was read still ends the check.
    if (isCancelRequested()) {
        emit updatesCancelled();
        return;
    }
    switch (m_action.load()) {
    case Check:
        runCheck();
        break;
    case Download:
        runDownload();
        break;
    case Install:
        runInstall();
        break;
    default:
        break;
    }
}

QByteArray Updates::fetch(const QUrl &url, bool *ok)
{
    Http::FetchOutcome outcome;
    const QByteArray bytes = m_downloader->downloadPageBytes(url, &outcome);
    *ok = outcome.ok;
    if (outcome.ok || isCancelRequested())
        return bytes;
    if (outcome.stopReason == Http::TooLarge)
        qCWarning(lcUpdate).noquote() << "Update check: refused" << url.toString() << "- larger than"
                                      << kMaxUpdateFileBytes << "bytes";
    else
        qCWarning(lcUpdate).noquote() << "Update check: not fetched" << url.toString() << "- status" << outcome.status
                                      << "error" << outcome.error;
    return QByteArray();
}

void Updates::runCheck()
{
    // Nothing the update server says is read before its signature verifies:
    // a check without it has no answer, whatever the file says.
    const QString key = UpdateSignature::publisherKey();
    const QUrl fileUrl(m_updateFileUrl);
    bool verified = false;
    QByteArray file;
    if (key.isEmpty()) {
        qCWarning(lcUpdate) << "Update check skipped: this build carries no key to verify updates with";
    } else {
        // The signature first: the progress shown is the update file's, and
        // its end is the end of the fetches.
        bool ok = false;
        m_checkingSignature = true;
        const QByteArray signature = fetch(UpdateSignature::signatureUrl(fileUrl), &ok);
        m_checkingSignature = false;
        if (ok)
            file = fetch(fileUrl, &ok);
        verified = ok && UpdateSignature::verify(file, signature, key);
        if (ok && !verified)
            qCWarning(lcUpdate).noquote() << "Update check: the update file" << m_updateFileUrl
                                          << "does not carry a valid signature of the publisher";
    }
    m_checkFailed = !verified && !isCancelRequested();
    if (verified)
        parseUpdateFile(Http::pageText(file, true));
    if (isCancelRequested()) {
        emit updatesCancelled();
        return;
    }

    Waits::waitFor(Waits::Kind::UpdatePause, kCheckPauseMs, m_waitCancel);
    if (isCancelRequested()) {
        emit updatesCancelled();
        return;
    }

    if (!hasUpdates()) {
        emit updatesChecked(false);
        return;
    }
    // Of several installers on offer, the newest release's, wherever the
    // file lists it.
    const Update *offer = nullptr;
    for (const Update *entry : std::as_const(m_entries)) {
        // Only the program's own entry, newer than the one running, offers an
        // installer: an old installer must never come back as an update.
        const QString minVersion = entry->getMinVersion();
        if (!namesProgram(entry->getInstallTo()) || compareVersions(programVersion(), entry->getVersion()) != 1 ||
            minVersion.isEmpty() || compareVersions(programVersion(), minVersion) != 1 ||
            entry->getMinVersionUrl().isEmpty())
            continue;
        // And only bound to its bytes: any other installer the publisher ever
        // signed, served at that address, would pass its signature check.
        if (entry->getMinVersionSha256().isEmpty() || entry->getMinVersionSize() <= 0) {
            qCWarning(lcUpdate).noquote() << "Installer of version" << entry->getVersion()
                                          << "not offered: its entry names no minVersionSha256 and minVersionSize";
            continue;
        }
        if (!offer || compareVersions(offer->getVersion(), entry->getVersion()) == 1)
            offer = entry;
    }
    if (offer) {
        emit updateMessage(offer->getVersion(), offer->getMinVersionUrl(), offer->getMinVersionSha256(),
                           offer->getMinVersionSize());
        return;
    }
    emit updatesChecked(true);
}

int Updates::nextChosen(int after) const
{
    for (int i = after + 1; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->isChecked())
            return i;
    }
    return -1;
}

QString Updates::downloadPath(int index) const
{
    return updateFolder() + updateDownloadName().arg(index);
}

void Updates::runDownload()
{
    m_currentEntry = nextChosen(-1);
    m_totalSize = 0;
    for (const Update *entry : std::as_const(m_entries)) {
        if (entry->isChecked())
            m_totalSize += entry->getSize();
    }
    m_finishedSize = 0;
    m_downloadedSize = 0;

    // Each transfer is started on the downloader's thread, the first from
    // here and the next one by the end of the one before; this thread waits
    // until the last is through or the run is cancelled.
    if (m_currentEntry != -1)
        QMetaObject::invokeMethod(this, "startTransfer", Qt::QueuedConnection, Q_ARG(int, m_currentEntry.load()),
                                  Q_ARG(bool, false));
    while (!isCancelRequested() && m_action == Download && m_currentEntry != -1)
        Waits::waitFor(Waits::Kind::UpdatePause, kDownloadPollMs, m_downloadWake);

    if (isCancelRequested()) {
        for (int i = 0; i < m_entries.size(); ++i) {
            QFile::remove(downloadPath(i));
            QFile::remove(downloadPath(i) + QStringLiteral(".sig"));
        }
        emit updatesCancelled();
        return;
    }
    if (m_action == Install && m_currentEntry != -1)
        runInstall();
}

void Updates::startTransfer(int index, bool signature)
{
    if (isCancelRequested() || index != m_currentEntry || index >= m_entries.size())
        return;
    m_fetchingSignature = signature;
    const QString path = downloadPath(index) + (signature ? QStringLiteral(".sig") : QString());
    // Made anew in the private folder, never through a file already there.
    QFile::remove(path);
    QUrl url(m_entries.at(index)->getUrl());
    if (signature)
        url = UpdateSignature::signatureUrl(url);
    const int code = m_downloader->download(url, updateFolder(), QFileInfo(path).fileName(), false);
    if (code != Http::Started) {
        qCWarning(lcUpdate).noquote() << "Update download not started:" << url.toString() << "code" << code;
        downloadError(code);
    }
}

void Updates::downloadFinished(const QFileInfo &file)
{
    Q_UNUSED(file)
    const int current = m_currentEntry;
    if (m_action != Download || current < 0 || current >= m_entries.size())
        return;
    if (!m_fetchingSignature) {
        QMetaObject::invokeMethod(this, "startTransfer", Qt::QueuedConnection, Q_ARG(int, current), Q_ARG(bool, true));
        return;
    }
    QFile signatureFile(downloadPath(current) + QStringLiteral(".sig"));
    const QByteArray signature = signatureFile.open(QIODevice::ReadOnly) ? signatureFile.read(4096) : QByteArray();
    signatureFile.close();
    signatureFile.remove();
    if (!UpdateSignature::verifyFile(downloadPath(current), signature, UpdateSignature::publisherKey())) {
        qCWarning(lcUpdate).noquote() << "Update download" << m_entries.at(current)->getUrl()
                                      << "dropped: its signature does not verify";
        QFile::remove(downloadPath(current));
        downloadError(0);
        return;
    }
    m_finishedSize += m_entries.at(current)->getSize();
    emit downloadUpdateFinished(current);
    advance();
}

void Updates::downloadError(int code)
{
    Q_UNUSED(code)
    const int current = m_currentEntry;
    if (m_action != Download || current < 0 || current >= m_entries.size())
        return;
    QFile::remove(downloadPath(current));
    QFile::remove(downloadPath(current) + QStringLiteral(".sig"));
    m_finishedSize += m_entries.at(current)->getSize();
    m_entries.at(current)->setError(true);
    emit downloadUpdateError(current);
    advance();
}

void Updates::advance()
{
    m_fetchingSignature = false;
    const int next = nextChosen(m_currentEntry);
    if (next != -1) {
        m_currentEntry = next;
        QMetaObject::invokeMethod(this, "startTransfer", Qt::QueuedConnection, Q_ARG(int, next), Q_ARG(bool, false));
        return;
    }
    emit downloadsFinished();
    // The action first: the download loop must never take the count for an entry.
    m_action = Install;
    m_currentEntry = int(m_entries.size());
    m_downloadWake->cancel();
}

void Updates::runInstall()
{
    int installable = 0;
    for (const Update *entry : std::as_const(m_entries)) {
        if (entry->isChecked() && !entry->hasError())
            ++installable;
    }
    if (installable == 0) {
        emit failedToInstallUpdates();
        return;
    }
    writeInstallScript();
    emit readyToInstallUpdates();
}

void Updates::downloadEvent(int done, int total)
{
    if (m_action == Check) {
        if (!m_checkingSignature)
            emit progressCheckUpdate(int(calculatePercent(float(done), float(total))));
        return;
    }
    // A signature file is no part of the entry's size.
    if (m_fetchingSignature)
        return;
    const int current = m_currentEntry;
    m_downloadedSize = m_finishedSize + done;
    emit downloadingUpdate(current, int(calculatePercent(float(done), float(total))),
                           int(calculatePercent(float(m_downloadedSize), float(m_totalSize))));
}

bool Updates::hasUpdates()
{
    if (isCancelRequested())
        return false;
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const Update *entry = m_entries.at(i);
        const QString installTo = entry->getInstallTo();
        const QString target = m_applicationFolder + installTo;
        bool keep = false;
        if (namesProgram(installTo)) {
            keep = compareVersions(programVersion(), entry->getVersion()) == 1;
        } else if (!QFile::exists(target) && !entry->isObligatory()) {
            keep = false;
        } else if (QFileInfo(installTo).completeSuffix() == QLatin1String("language")) {
            const std::unique_ptr<Language> pack = LanguageManager::readLanguageFile(target);
            keep = !pack || compareVersions(pack->getVersion(), entry->getVersion()) == 1;
        }
        if (!keep)
            delete m_entries.takeAt(i);
    }
    return !m_entries.isEmpty();
}

void Updates::parseUpdateFile(const QString &text)
{
    if (isCancelRequested())
        return;
    const QString opener = QStringLiteral("#%1_%2{").arg(buildPlatform(), buildKind());
    parseUpdateItems(copyBetween(text, opener, QStringLiteral("}")));
    parseUpdateItems(copyBetween(text, QStringLiteral("#COMMON{"), QStringLiteral("}")));
}

void Updates::parseUpdateItems(const QString &block)
{
    if (block.isEmpty())
        return;
    for (int n = 0;; ++n) {
        const QString item = itemText(block, n);
        if (item.isEmpty())
            return;
        const QString installTo = attribute(item, QStringLiteral("installTo"));
        // Nothing an update file says may write outside the program's folder.
        if (!staysInside(m_applicationFolder, installTo)) {
            qCWarning(lcUpdate).noquote()
                << "Update entry" << n << "dropped: its target" << installTo << "leaves the application folder";
            continue;
        }
        const QString url = attribute(item, QStringLiteral("url"));
        const QString minVersionUrl = attribute(item, QStringLiteral("minVersionUrl"));
        if (!isSafeAddress(url) || !isSafeAddress(minVersionUrl)) {
            qCWarning(lcUpdate).noquote() << "Update entry" << n << "dropped: its address is not https";
            continue;
        }
        auto *entry = new Update;
        m_entries.append(entry);
        entry->setCaption(attribute(item, QStringLiteral("caption")));
        entry->setVersion(attribute(item, QStringLiteral("version")));
        entry->setSize(attribute(item, QStringLiteral("size")).toInt(nullptr, 10));
        entry->setInstallTo(installTo, true);
        entry->setUrl(url);
        entry->setPacked(isTrue(attribute(item, QStringLiteral("packed"))));
        entry->setObligatory(isTrue(attribute(item, QStringLiteral("obligatory"))));
        entry->setMinVersion(attribute(item, QStringLiteral("minVersion")));
        entry->setMinVersionUrl(minVersionUrl);
        entry->setMinVersionSha256(sha256FromHex(attribute(item, QStringLiteral("minVersionSha256"))));
        const qint64 minVersionSize = attribute(item, QStringLiteral("minVersionSize")).toLongLong(nullptr, 10);
        entry->setMinVersionSize(std::max<qint64>(minVersionSize, 0));
        entry->setChecked(true);
        entry->setError(false);
    }
}

bool Updates::writeInstallScript()
{
    const QString folder = updateFolder();
    if (folder.isEmpty())
        return false;
    const QString scriptPath = folder + updateScriptFileName();
    // Made anew, never through a file or link that is already there.
    QFile::remove(scriptPath);
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) {
        qCWarning(lcUpdate).noquote() << "Install script not written:" << scriptPath << file.errorString();
        return false;
    }

    QStringList lines{QStringLiteral("#MAIN_APP=") + QCoreApplication::applicationFilePath(),
                      QStringLiteral("#PARAMETERS=forceCheckUpdates"), QStringLiteral("#RESTART=true")};
    const int count = int(m_entries.size());
    for (int i = 0; i < count; ++i) {
        Update *entry = m_entries.at(i);
        const QString label = QStringLiteral(":install_file_%1").arg(i);
        const QString onward =
            i + 1 < count ? QStringLiteral("goto install_file_%1").arg(i + 1) : QStringLiteral("goto finish_update");
        if (!entry->isChecked() || entry->hasError()) {
            lines << label << onward;
            continue;
        }
        if (entry->isPacked()) {
            lines << label << QStringLiteral("goto install_file_%1_0").arg(i);
            continue;
        }
        if (namesProgram(entry->getInstallTo()))
            entry->setInstallTo(QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName(), true);
        const QString target =
            entry->isRelativeInstallTo() ? m_applicationFolder + entry->getInstallTo() : entry->getInstallTo();
        const QString download = folder + updateDownloadName().arg(i);
        lines << label << QStringLiteral("mkdirs \"%1\"").arg(fileFolderPath(target))
              << QStringLiteral("if copy \"%1\" \"%2\"").arg(download, target)
              << QStringLiteral("del \"%1\"").arg(download) << onward << QStringLiteral("else")
              << QStringLiteral("goto install_file_%1").arg(i) << QStringLiteral("end");
    }
    lines << QStringLiteral(":finish_update") << QStringLiteral("del \"%1\"").arg(scriptPath);

    QByteArray bytes;
    for (QString line : std::as_const(lines))
        bytes += line.replace(QLatin1Char('/'), QLatin1Char('\\')).toLocal8Bit() + '\n';
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(lcUpdate).noquote() << "Install script not written whole:" << scriptPath << file.errorString();
        return false;
    }
    return true;
}

bool Updates::runUpdater()
{
    const QString program = QDir::toNativeSeparators(m_applicationFolder + updaterProgramPath());
    const QString script = QDir::toNativeSeparators(updateFolder() + updateScriptFileName());
    return Platform::startUpdater(program, script, QDir::toNativeSeparators(m_applicationFolder));
}
