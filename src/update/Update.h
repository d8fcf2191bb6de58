#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One part of a release as the update file lists it: the program itself, a
// language pack or another file, with its version, size, address and install
// target, and the installer that a program older than minVersion is offered,
// named by its address, SHA-256 and size. Only the update file reader makes
// them; the list of the update check owns them.
class Update final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Update)

public:
    Update() = default;
    ~Update() override = default;

    void setCaption(const QString &caption) { m_caption = caption; }
    void setVersion(const QString &version) { m_version = version; }
    void setSize(int size) { m_size = size; }
    void setInstallTo(const QString &installTo, bool relative)
    {
        m_installTo = installTo;
        m_relativeInstallTo = relative;
    }
    void setUrl(const QString &url) { m_url = url; }
    void setPacked(bool packed) { m_packed = packed; }
    void setObligatory(bool obligatory) { m_obligatory = obligatory; }
    void setMinVersion(const QString &minVersion) { m_minVersion = minVersion; }
    void setMinVersionUrl(const QString &minVersionUrl) { m_minVersionUrl = minVersionUrl; }
    void setMinVersionSha256(const QByteArray &sha256) { m_minVersionSha256 = sha256; }
    void setMinVersionSize(qint64 size) { m_minVersionSize = size; }
    void setChecked(bool checked) { m_checked = checked; }
    void setError(bool error) { m_error = error; }

    QString getCaption() const { return m_caption; }
    QString getVersion() const { return m_version; }
    int getSize() const { return m_size; }
    QString getInstallTo() const { return m_installTo; }
    bool isRelativeInstallTo() const { return m_relativeInstallTo; }
    QString getUrl() const { return m_url; }
    QString getMinVersion() const { return m_minVersion; }
    QString getMinVersionUrl() const { return m_minVersionUrl; }
    // The 32 bytes of the installer's SHA-256; empty when the entry names none.
    QByteArray getMinVersionSha256() const { return m_minVersionSha256; }
    // The installer's size in bytes; 0 when the entry names none.
    qint64 getMinVersionSize() const { return m_minVersionSize; }
    bool isPacked() const { return m_packed; }
    bool isObligatory() const { return m_obligatory; }
    bool isChecked() const { return m_checked; }
    bool hasError() const { return m_error; }

private:
    QString m_caption;
    QString m_version;
    int m_size = 0;
    QString m_installTo;
    QString m_url;
    QString m_minVersion;
    QString m_minVersionUrl;
    QByteArray m_minVersionSha256;
    qint64 m_minVersionSize = 0;
    bool m_packed = false;
    bool m_obligatory = false;
    bool m_checked = true;
    bool m_error = false;
    bool m_relativeInstallTo = true;
};
