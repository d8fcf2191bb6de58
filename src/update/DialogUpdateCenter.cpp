#include "DialogUpdateCenter.h"
#include "ui_dialogupdatecenter.h"

#include "Http.h"
#include "UpdateSignature.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "platform/Waits.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

#include <algorithm>
#include <limits>

namespace {

// An installer is some megabytes; anything far larger is not one.
constexpr qint64 kMaxInstallerBytes = qint64(512) * 1024 * 1024;
// A signature file is one line of base64; a longer answer is cut off there.
constexpr qint64 kMaxSignatureBytes = 4096;
constexpr int kPauseBeforeClosingMs = 1000;

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

void WaitForUpdateProcess::run()
{
    Waits::waitFor(Waits::Kind::UpdatePause, kPauseBeforeClosingMs);
    quit();
}

DialogUpdateCenter::DialogUpdateCenter(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DialogUpdateCenter>())
{
    m_ui->setupUi(this);
}

DialogUpdateCenter::~DialogUpdateCenter()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString DialogUpdateCenter::installerPath()
{
    return Platform::privateTempFolder() + QStringLiteral("/update.exe");
}

void DialogUpdateCenter::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void DialogUpdateCenter::startDownload(const QUrl &url, const QByteArray &sha256, qint64 size)
{
    m_downloadUrl = url;
    m_sha256 = sha256;
    m_size = size;
    const Http::ManagerFactory factory = Http::managerFactory();
    m_manager = factory ? factory(this) : new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &DialogUpdateCenter::handleReply);
    const bool bound = sha256.size() == QCryptographicHash::hashLength(QCryptographicHash::Sha256) && size > 0;
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty() || !bound ||
        Platform::privateTempFolder().isEmpty()) {
        qCWarning(lcUpdate).noquote() << "Installer not downloaded, its address is not https or its offer names no "
                                         "SHA-256 and size:"
                                      << url.toString(QUrl::RemoveUserInfo);
        // Told once the dialog runs.
        QMetaObject::invokeMethod(this, &DialogUpdateCenter::downloadFailed, Qt::QueuedConnection);
        return;
    }
    get(url);
}

void DialogUpdateCenter::get(const QUrl &url)
{
    QNetworkRequest request(url);
    // A redirect counts as a failed download.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->get(request);
    if (m_fetchingSignature) {
        connect(m_reply, &QNetworkReply::readyRead, this, &DialogUpdateCenter::takeSignature);
        return;
    }
    connect(m_reply, &QNetworkReply::downloadProgress, this, &DialogUpdateCenter::handleProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &DialogUpdateCenter::saveData);
}

void DialogUpdateCenter::takeSignature()
{
    if (!m_reply)
        return;
    m_signature += m_reply->readAll();
    // Taken as it comes, so an endless answer cannot fill the memory.
    if (m_signature.size() > kMaxSignatureBytes) {
        qCWarning(lcUpdate) << "Installer signature refused: larger than" << kMaxSignatureBytes << "bytes";
        m_signature.clear();
        m_reply->abort();
    }
}

void DialogUpdateCenter::handleProgress(qint64 received, qint64 total)
{
    m_ui->progressBar->setMaximum(clampToInt(total));
    m_ui->progressBar->setValue(clampToInt(received));
}

void DialogUpdateCenter::saveData()
{
    if (!m_reply || m_cancelled || m_writeFailed || m_oversized || statusOf(m_reply) != 200)
        return;
    if (!m_file) {
        const QString path = installerPath();
        // Made anew in the private folder, never through a file already there.
        QFile::remove(path);
        m_file = std::make_unique<QFile>(path);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            qCWarning(lcUpdate).noquote() << "Installer not saved:" << path << m_file->errorString();
            m_writeFailed = true;
            m_reply->abort();
            return;
        }
    }
    const QByteArray data = m_reply->readAll();
    if (m_file->size() + data.size() > m_size) {
        // Not the offered installer, however much more would come.
        m_oversized = true;
        m_reply->abort();
        return;
    }
    if (m_file->write(data) != data.size() || m_file->size() > kMaxInstallerBytes) {
        qCWarning(lcUpdate).noquote() << "Installer not saved whole:" << m_file->fileName() << m_file->errorString();
        m_writeFailed = true;
        m_reply->abort();
    }
}

void DialogUpdateCenter::on_pushButtonCancel_clicked()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
    reject();
}

void DialogUpdateCenter::handleReply(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const bool answered = reply->error() == QNetworkReply::NoError && statusOf(reply) == 200;

    if (m_cancelled) {
        // A cancelled download leaves nothing behind and tells nothing.
        m_file.reset();
        QFile::remove(installerPath());
        return;
    }
    if (!m_fetchingSignature) {
        if (answered && !m_writeFailed && !m_oversized) {
            m_reply = reply;
            saveData();
            m_reply = nullptr;
        }
        if (m_writeFailed || (answered && !m_oversized && !m_file->flush())) {
            m_file.reset();
            QFile::remove(installerPath());
            writeFailed();
            return;
        }
        if (!answered && !m_oversized) {
            qCWarning(lcUpdate).noquote()
                << "Installer not downloaded from" << m_downloadUrl.toString(QUrl::RemoveUserInfo) << "- status"
                << statusOf(reply) << reply->errorString();
            m_file.reset();
            QFile::remove(installerPath());
            downloadFailed();
            return;
        }
        m_file.reset();
        if (m_oversized || !isOfferedInstaller()) {
            qCWarning(lcUpdate).noquote() << "Installer from" << m_downloadUrl.toString(QUrl::RemoveUserInfo)
                                          << "refused: it is not the file the update file offered";
            QFile::remove(installerPath());
            verificationFailed(tr("The downloaded update is not the one that was offered, so it was not "
                                  "started.<br><br>Please try again later or download the new version from our web "
                                  "site."));
            return;
        }
        m_fetchingSignature = true;
        get(UpdateSignature::signatureUrl(m_downloadUrl));
        return;
    }

    if (answered) {
        m_reply = reply;
        takeSignature();
        m_reply = nullptr;
    }
    const QByteArray signature = answered ? m_signature : QByteArray();
    if (!answered)
        qCWarning(lcUpdate).noquote() << "Installer signature not downloaded - status" << statusOf(reply)
                                      << reply->errorString();
    if (!UpdateSignature::verifyFile(installerPath(), signature, UpdateSignature::publisherKey())) {
        QFile::remove(installerPath());
        verificationFailed(tr("The downloaded update does not carry a valid signature of the publisher of Pollwick, "
                              "so it was not started.<br><br>Please try again later or download the new version from "
                              "our web site."));
        return;
    }
    setupUpdate(ProgramOptions::instance()->getApplicationPath());
}

void DialogUpdateCenter::setupUpdate(const QString &applicationFolder)
{
    if (m_cancelled) {
        reject();
        return;
    }
    const QString program = installerPath();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList arguments{QStringLiteral("/D=") + applicationFolder};
    qCDebug(lcUpdate).noquote() << "Starting the installer" << program << arguments;
    if (!QProcess::startDetached(program, arguments, applicationFolder)) {
        qCWarning(lcUpdate).noquote() << "The installer could not be started:" << program;
        showMessageBox(this, QMessageBox::Critical, tr("Update Error"),
                       tr("The new version was downloaded and verified, but it could not be started."));
        close();
        return;
    }

    WaitForUpdateProcess pause(this);
    pause.run();
    close();
    // Through the windows' close handling, so settings are saved and the
    // program's threads end before it quits.
    QApplication::closeAllWindows();
    reject();
}

void DialogUpdateCenter::downloadFailed()
{
    showMessageBox(this, QMessageBox::Warning, tr("Download Error"),
                   tr("Sorry, the update can not finish, please make sure your network connection is OK."));
    close();
}

void DialogUpdateCenter::writeFailed()
{
    showMessageBox(this, QMessageBox::Critical, tr("Write File Error"),
                   tr("Can not save the update file to disk!<br><br>Please contact our support email: <b>%1</b>!")
                       .arg(ProgramOptions::instance()->getSupportEmail().toHtmlEscaped()),
                   QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
    close();
}

bool DialogUpdateCenter::isOfferedInstaller() const
{
    QFile file(installerPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() != m_size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) && file.atEnd() && hash.result() == m_sha256;
}

void DialogUpdateCenter::verificationFailed(const QString &text)
{
    showMessageBox(this, QMessageBox::Critical, tr("Verification Error"), text, QMessageBox::Ok, QMessageBox::NoButton,
                   Qt::RichText);
    close();
}
