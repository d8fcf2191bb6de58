#pragma once

#include <QDialog>
#include <QThread>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace Ui {
class DialogUpdateCenter;
}

// The one-second pause between starting the installer and closing the
// program. Its body runs on the GUI thread; the thread is never started.
class WaitForUpdateProcess final : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

    // Public, as the dialog runs the pause directly.
    void run() override;
};

// Downloads the installer of a new release over https into "update.exe" in
// the private temporary folder, with its signature (the same address plus
// ".sig"), and starts it only when it is the file the signed update file
// offered (its size and SHA-256) and its signature verifies under the
// publisher's key: made executable for its owner and started detached with
// "/D=<application folder>" in the application folder. The program then
// closes all its windows, so the main window's close handling runs. Any
// failure starts nothing and tells the user; a cancel writes nothing.
class DialogUpdateCenter final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogUpdateCenter)

public:
    explicit DialogUpdateCenter(QWidget *parent = nullptr);
    ~DialogUpdateCenter() override;

    // Starts the download of the installer offered as the file of `size`
    // bytes whose SHA-256 is `sha256` (32 bytes); call once, before running
    // the dialog.
    void startDownload(const QUrl &url, const QByteArray &sha256, qint64 size);

    // Where the installer is saved.
    static QString installerPath();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonCancel_clicked();
    void handleProgress(qint64 received, qint64 total);
    void handleReply(QNetworkReply *reply);
    void setupUpdate(const QString &applicationFolder);

private:
    void get(const QUrl &url);
    void saveData();
    void takeSignature();
    void downloadFailed();
    void writeFailed();
    bool isOfferedInstaller() const;
    void verificationFailed(const QString &text);

    std::unique_ptr<Ui::DialogUpdateCenter> m_ui;
    QUrl m_downloadUrl;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    std::unique_ptr<QFile> m_file;
    QByteArray m_sha256;
    qint64 m_size = 0;
    QByteArray m_signature;
    bool m_writeFailed = false;
    // More came than the offered size.
    bool m_oversized = false;
    bool m_fetchingSignature = false;
    bool m_cancelled = false;
};
