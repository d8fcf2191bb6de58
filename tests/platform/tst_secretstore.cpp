#include "platform/ErrorReporter.h"
#include "platform/KeychainSecretStore.h"
#include "platform/SecretStore.h"
#include "settings/ProgramOptions.h"
#include "support/SecretServiceProbe.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QUuid>

// The system keychain through the options, as the program uses it.
class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyLivesOnlyInKeychain();
    void keyNeverInClearWithoutKeyring();

private:
    // Every file under the folder whose bytes hold the text.
    static QStringList filesHolding(const QString &folder, const QByteArray &text);

    std::unique_ptr<TestEnvironment> m_env;
    KeychainSecretStore m_keychain;
    QStringList m_reports;
    ErrorReporter::Handler m_previous;
};

void TestSecretStore::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The real keychain, not the environment's memory store.
    SecretStore::setInstance(&m_keychain);
    m_reports.clear();
    m_previous = ErrorReporter::setHandler(
        [this](ErrorReporter::Severity, const QString &title, const QString &) { m_reports.append(title); });
}

void TestSecretStore::cleanup()
{
    ErrorReporter::setHandler(m_previous);
    m_env.reset();
}

QStringList TestSecretStore::filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList hits;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            hits.append(file.fileName());
    }
    return hits;
}

void TestSecretStore::keyLivesOnlyInKeychain()
{
    if (qEnvironmentVariableIsSet("POLLWICK_EXPECT_NO_KEYRING"))
        QSKIP("runs with a Secret Service only");
    POLLWICK_REQUIRE_SECRET_SERVICE(m_keychain);

    const QString key = QStringLiteral("key-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        ProgramOptions options(m_env->perUserFolder());
        options.load();
        options.setGoogleApiKey(key);
        options.setIsUseGoogleApi(true);
        QVERIFY(options.save());
        options.setGoogleApiKey(QString()); // the destructor saves again: keep the key
        options.load();
        QCOMPARE(options.getGoogleApiKey(), key);
    }
    {
        ProgramOptions fresh(m_env->perUserFolder());
        fresh.load();
        QCOMPARE(fresh.getGoogleApiKey(), key);
        QVERIFY(fresh.getIsUseGoogleApi());
    }
    QCOMPARE(filesHolding(m_env->path(), key.toUtf8()), QStringList());
    QCOMPARE(filesHolding(m_env->homeFolder(), key.toUtf8()), QStringList());
    QVERIFY(m_reports.isEmpty());

    QCOMPARE(m_keychain.remove(QStringLiteral("configuration/googleApiKey")), SecretStore::Status::Ok);
}

void TestSecretStore::keyNeverInClearWithoutKeyring()
{
    if (!qEnvironmentVariableIsSet("POLLWICK_EXPECT_NO_KEYRING"))
        QSKIP("runs with a session bus that does not exist");

    const QString key = QStringLiteral("key-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        ProgramOptions options(m_env->perUserFolder());
        options.load();
        options.setBingApiKey(key);
        options.save();
        options.save();
        // Kept in memory for the rest of the run.
        QCOMPARE(options.getBingApiKey(), key);
    }
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(filesHolding(m_env->path(), key.toUtf8()), QStringList());
    QCOMPARE(filesHolding(m_env->homeFolder(), key.toUtf8()), QStringList());
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
