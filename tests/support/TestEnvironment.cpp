#include "TestEnvironment.h"

#include "check/CheckNetworkAccessManager.h"
#include "platform/Platform.h"
#include "platform/SecretStore.h"
#include "settings/ProgramOptions.h"
#include "support/FakeEngineServer.h"
#include "update/Http.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// QSettings learns its folders once per process, so HOME is one folder for the
// whole test executable; each environment empties it.
QString processHome()
{
    static QTemporaryDir home;
    return home.path();
}

// Port 1 on loopback has no listener here, so a stray check is refused at once.
constexpr quint16 closedLoopbackPort = 1;

} // namespace

TestEnvironment::TestEnvironment()
{
    m_hadAppData = qEnvironmentVariableIsSet("APPDATA");
    m_oldAppData = qgetenv("APPDATA");

    const QString home = processHome();
    QDir homeDir(home);
    for (const QString &entry : homeDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(homeDir.filePath(entry)).removeRecursively(), QFile::remove(homeDir.filePath(entry));
    qputenv("HOME", home.toLocal8Bit());
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(var);
    QStandardPaths::setTestModeEnabled(true);
    Platform::setApplicationIdentity();

    QDir().mkpath(appDataFolder());
    qputenv("APPDATA", appDataFolder().toLocal8Bit());
    // Sockets of the programs a test starts, and of those it kills, stay in
    // its own folder, never in the user's.
    m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = m_dir.filePath(QStringLiteral("xdg-runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    SecretStore::setInstance(&m_secrets);
    SecretStore::resetUnavailableReport();

    m_previousRoute = CheckNetworkAccessManager::routedPort();
    if (m_previousRoute == 0)
        CheckNetworkAccessManager::routeTo(closedLoopbackPort);
    // Downloaders are routed the same way.
    m_previousFactory = Http::managerFactory();
    if (!m_previousFactory)
        Http::setManagerFactory(&FakeEngineServer::routedManager);
}

TestEnvironment::~TestEnvironment()
{
    ProgramOptions::destroyInstance();
    SecretStore::setInstance(nullptr);
    SecretStore::resetUnavailableReport();
    if (CheckNetworkAccessManager::routedPort() == closedLoopbackPort)
        CheckNetworkAccessManager::routeTo(m_previousRoute);
    if (!m_previousFactory)
        Http::setManagerFactory(nullptr);
    if (m_hadAppData)
        qputenv("APPDATA", m_oldAppData);
    else
        qunsetenv("APPDATA");
    if (m_hadRuntime)
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

QString TestEnvironment::appDataFolder() const
{
    return m_dir.filePath(QStringLiteral("appdata"));
}

QString TestEnvironment::perUserFolder() const
{
    return appDataFolder() + QStringLiteral("/Pollwick");
}

QString TestEnvironment::homeFolder() const
{
    return processHome();
}
