#pragma once

#include "platform/MemorySecretStore.h"

#include <QString>
#include <QTemporaryDir>

class QNetworkAccessManager;
class QObject;

// Keeps a test away from the user's files: APPDATA points into a fresh
// temporary folder, HOME into a per-process one (wiped for each environment),
// QStandardPaths runs in test mode, the application is named "Pollwick" and
// secrets go to an in-memory store. Checks that a test forgot to route to a
// local server are sent to a closed loopback port, and so are downloads
// (Http), so no test reaches the internet. Create one before any settings or paths are
// touched; nest none.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString path() const { return m_dir.path(); }
    QString appDataFolder() const;
    // $APPDATA/Pollwick, where settings.db and config.conf live.
    QString perUserFolder() const;
    QString homeFolder() const;
    // A path inside the temporary folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    MemorySecretStore &secrets() { return m_secrets; }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldAppData;
    bool m_hadAppData = false;
    QByteArray m_oldRuntime;
    bool m_hadRuntime = false;
    MemorySecretStore m_secrets;
    quint16 m_previousRoute = 0;
    // The downloaders' network seam before (Http::ManagerFactory).
    QNetworkAccessManager *(*m_previousFactory)(QObject *parent) = nullptr;
};
