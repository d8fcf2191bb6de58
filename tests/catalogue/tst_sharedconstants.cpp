/*
 * Compares fixed program texts with literals, and checks two values that follow the options: the
 * update file's address and the default key list. The proxy-area warning is caught by swapping in
 * an ErrorReporter handler for the length of one call, once plainly and once with a translator
 * installed. Before each row init() builds a fresh environment and sets the default options, so a
 * changed setting does not reach the next row. Handlers and translators are not covered by that;
 * the tests that install them remove them again.
 */
#include "catalogue/ApiKeyPool.h"
#include "catalogue/ProgramConstants.h"
#include "catalogue/ProxyAreaWarning.h"
#include "catalogue/RankCaptions.h"
#include "platform/ErrorReporter.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <memory>

// The program-wide texts other parts read by name: what this build calls
// itself in the update file, where the update file lies, the key pool setting
// and the proxy-area warning.
class TestSharedConstants : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fixedTexts_data();
    void fixedTexts();
    void updateFileUrlUsesTheServerSetting_data();
    void updateFileUrlUsesTheServerSetting();
    void keyPoolReadsTheSetting_data();
    void keyPoolReadsTheSetting();
    void proxyAreaWarning();
    void proxyAreaWarningTitleFollowsLanguagePack();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

namespace {

// A language pack that translates every text it is asked for.
class ShoutingTranslator final : public QTranslator
{
public:
    // A QTranslator with no loaded file counts as empty, and installTranslator() returns false for
    // an empty one, so the QVERIFY on it would fail without this override.
    bool isEmpty() const override { return false; }
    // Ignores context and plural count and returns the source in capitals, so any text that went
    // through translation is recognisable by its letters.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QString::fromUtf8(source).toUpper();
    }
};

// Holds copies of what one handler call received, so it can be examined after the call has
// returned.
struct Report
{
    ErrorReporter::Severity severity;
    QString title;
    QString text;
};

} // namespace

// Qt Test runs this before every row, but calls a _data function before the init() of its first
// row. Values read inside a _data function therefore do not see this environment.
void TestSharedConstants::init()
{
    m_env = std::make_unique<TestEnvironment>();
    ProgramOptions::instance()->setDefault();
}

void TestSharedConstants::cleanup()
{
    m_env.reset();
}

void TestSharedConstants::fixedTexts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The texts are read here, while the table is being built, so these functions have to work
    // without the environment that init() makes.
    QTest::newRow("version") << programVersion() << QStringLiteral("3.6.2");
    // The update file's block for this build, matched letter for letter.
    QTest::newRow("update-file block") << QString(QLatin1Char('#') + buildPlatform() + QLatin1Char('_') + buildKind() +
                                                  QLatin1Char('{'))
                                       << QStringLiteral("#LINUX_DYNAMIC{");
    // The name contains a place marker that arg() fills with a number, here 3.
    QTest::newRow("download name") << updateDownloadName().arg(3) << QStringLiteral("/Pollwick.update.3");
    QTest::newRow("update script") << updateScriptFileName() << QStringLiteral("/Pollwick.update");
    QTest::newRow("updater") << updaterProgramPath() << QStringLiteral("/bin/Updater.exe");
    // The four captions join without a gap or overlap: 1-10, 11-30, 31-100, then everything else.
    QTest::newRow("band 1 to 10") << rankCaptionTop10() << QStringLiteral("Rank: 1-10");
    QTest::newRow("band 11 to 30") << rankCaptionTop30() << QStringLiteral("Rank: 11-30");
    QTest::newRow("band 31 to 100") << rankCaptionTop100() << QStringLiteral("Rank: 31-100");
    QTest::newRow("band beyond 100") << rankCaptionNotIn100() << QStringLiteral("Rank: Not in 100");
}

void TestSharedConstants::fixedTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);

    QCOMPARE(actual, expected);
}

void TestSharedConstants::updateFileUrlUsesTheServerSetting_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("address");

    // A null host means "leave the setting alone", so this row shows the address that comes from
    // the defaults.
    QTest::newRow("default") << QString() << QStringLiteral("https://pollwick.example.org/updates/Pollwick.update");
    QTest::newRow("another server") << QStringLiteral("updates.example.net")
                                    << QStringLiteral("https://updates.example.net/updates/Pollwick.update");
    // The setting may carry a port, so it has to be used as host and port together;
    // QUrl::setHost() would not accept this text.
    QTest::newRow("server with a port") << QStringLiteral("127.0.0.1:8443")
                                        << QStringLiteral("https://127.0.0.1:8443/updates/Pollwick.update");
}

void TestSharedConstants::updateFileUrlUsesTheServerSetting()
{
    QFETCH(QString, host);
    QFETCH(QString, address);

    // isNull() tells the default row apart from a row that sets a host; an empty but non-null
    // string would be written to the setting.
    if (!host.isNull())
        ProgramOptions::instance()->setUpdateServerHost(host);
    QCOMPARE(updateFileUrl().toString(), address);
}

void TestSharedConstants::keyPoolReadsTheSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("pool");

    const QString a = QStringLiteral("0f3a9c");
    // Dots, underscores and hyphens belong to a key; the comma is what separates keys.
    const QString b = QStringLiteral("Ab.c_D--");
    const QString c = QStringLiteral("xYz09-");
    QTest::newRow("ships empty") << QString() << QStringList();
    QTest::newRow("one key") << a << QStringList{a};
    // The pool follows the order of the setting and is not sorted.
    QTest::newRow("order kept") << QString(c + QLatin1Char(',') + a + QLatin1Char(',') + b) << QStringList{c, a, b};
    // Splitting ",a,,b," gives five parts, three of them empty; the two keys remain.
    QTest::newRow("empty parts dropped") << QString(QLatin1Char(',') + a + QLatin1String(",,") + b + QLatin1Char(','))
                                         << QStringList{a, b};
    // The part after the last comma is a single blank, so parts must be trimmed before the empty
    // ones are dropped, or a blank would end up as a third key.
    QTest::newRow("blanks around keys") << QString(QLatin1Char(' ') + a + QLatin1String(" , ") + b +
                                                   QLatin1String(" , "))
                                        << QStringList{a, b};
}

void TestSharedConstants::keyPoolReadsTheSetting()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, pool);

    if (!setting.isNull())
        ProgramOptions::instance()->setDefaultApiKeyList(setting);
    QCOMPARE(defaultApiKeyList(), pool);
}

void TestSharedConstants::proxyAreaWarning()
{
    QList<Report> reports;
    // The handler writes into a local list by reference, so it must not stay installed beyond this
    // function. The warning has to be reported during the call itself to be caught.
    const ErrorReporter::Handler previous =
        ErrorReporter::setHandler([&](ErrorReporter::Severity severity, const QString &title, const QString &text) {
            reports.append({severity, title, text});
        });
    showProxyAreaWarning();
    // Restored ahead of the comparisons, because a failing one returns from the function at once.
    ErrorReporter::setHandler(previous);

    // Exactly one report is expected, and first() below needs a list that is not empty.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().severity, ErrorReporter::Severity::Warning);
    QCOMPARE(reports.first().title, QStringLiteral("Proxy Area Assigned Warning"));
    const QString &text = reports.first().text;
    QCOMPARE(text, proxyAreaWarningText());
    // Rich text from its first tag; the menu path's "->" stay plain characters.
    QCOMPARE(text.size(), 474);
    // Together with the length above, the start, middle and end pin the text without repeating it
    // whole here.
    QVERIFY(text.startsWith(QLatin1String("<p>Search Engines should be assigned")));
    QVERIFY(text.contains(QLatin1String("<b>Tool->Proxy Manage->Set Proxy Area</b>")));
    QVERIFY(text.endsWith(QLatin1String("<b>Proxy Mode</b> button which is on the toolbar once again.")));
    QCOMPARE(text.count(QLatin1String("Pollwick")), 1);
}

void TestSharedConstants::proxyAreaWarningTitleFollowsLanguagePack()
{
    ShoutingTranslator pack;
    // The newest translator is asked first, so this pack answers before any installed earlier.
    QVERIFY(QCoreApplication::installTranslator(&pack));
    QString title;
    QString text;
    const ErrorReporter::Handler previous =
        ErrorReporter::setHandler([&](ErrorReporter::Severity, const QString &t, const QString &body) {
            title = t;
            text = body;
        });
    showProxyAreaWarning();
    ErrorReporter::setHandler(previous);
    // Removed before the comparisons, so proxyAreaWarningText() below is read without the pack;
    // equality then shows that the pack left the reported body untouched.
    QCoreApplication::removeTranslator(&pack);

    // Capitals prove that the title is translated when the warning is shown; a title kept from the
    // test before would still be in mixed case.
    QCOMPARE(title, QStringLiteral("PROXY AREA ASSIGNED WARNING"));
    // The body exists in English only, whatever the pack offers.
    QVERIFY(text.startsWith(QLatin1String("<p>Search Engines should")));
    QCOMPARE(text, proxyAreaWarningText());
}

// Supplies the application object that installing a translator needs.
QTEST_MAIN(TestSharedConstants)
#include "tst_sharedconstants.moc"
