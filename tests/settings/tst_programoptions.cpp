/*
 * Checks that program options survive being saved and loaded, and that API keys end up in the
 * credential store while other settings stay in an SQLite table. Each test gets a new
 * TestEnvironment from init(), and with it fresh folders and a store whose contents, failures and
 * read log the test can control. A typical test plants rows or saves through one ProgramOptions
 * object, lets it go out of scope, then loads a second object or reads the table directly. Reports
 * to the user are caught by a handler that init() installs and cleanup() removes, so a test can
 * count them.
 */
#include "platform/ErrorReporter.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/DbSeams.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

// The value column has no declared type, so SQLite keeps what is bound: 50 stays an integer and
// "true" stays text. A second insert with the same key replaces the first row instead of failing.
const QString kCreateTable = QStringLiteral("CREATE TABLE settings (key PRIMARY KEY ON CONFLICT REPLACE, value)");

// A value of the setting's type that differs from the one given.
bool changed(bool v, const char *)
{
    // The second parameter is ignored here, but the overloads share one signature so that the
    // macro in changeEverySetting() can call them alike.
    return !v;
}
int changed(int v, const char *)
{
    // Adding a fixed amount keeps the result different for small and negative defaults alike: 5
    // becomes 22 and -1 becomes 16.
    return v + 17;
}
QDate changed(const QDate &, const char *)
{
    // The input is ignored, so this differs from the default of lastUpdate, 2007-01-01, but a
    // second call would give the same date again.
    return QDate(2023, 4, 5);
}
// The setting's name goes into the text, so two string settings never get the same value. A save
// or load that mixed up two of them would show in roundTrip().
QString changed(const QString &, const char *name)
{
    // Commas, quotes and "=" are plain text to the settings table.
    return QStringLiteral("%1 changed: \u00fc, \"x\"; a=b").arg(QLatin1String(name));
}

void changeEverySetting(ProgramOptions &options)
{
// The getter's return type picks the overload of changed(), so a setting of a type without an
// overload of its own may fail to compile or be converted. The stringised name is what makes text
// values distinct.
#define POLLWICK_CHANGE(Type_, name, Name, def, flags) options.set##Name(changed(options.get##Name(), #name));
    POLLWICK_SETTINGS(POLLWICK_CHANGE)
#undef POLLWICK_CHANGE
}

// Every setting with the default it has on a first start. The folder defaults
// are filled in by the test.
QList<QPair<QString, QVariant>> expectedDefaults()
{
    // Wraps the literal as a QString variant, so text("") is a string of length zero and not an
    // invalid variant. defaults() compares types and would tell the two apart.
    const auto text = [](const char *s) { return QVariant(QString::fromUtf8(s)); };
    // The order counts: everySettingHasAnExpectedDefault() compares this list with
    // ProgramOptions::settings() position by position. A new setting needs its row here at the
    // same place. The two QVariant() entries stand for paths that depend on the test's folders.
    return {
        {"dataFilePath", QVariant()},
        {"languageFile", text("english_uk.language")},
        {"installAutomaticallyUpdates", true},
        {"lastUpdate", QDate(2007, 1, 1)},
        {"runOnWindowsStartup", false},
        {"autoUpdateOnStartup", false},
        {"showPopupAfterProfilesAutoUpdated", false},
        {"popupMessageDisplayTime", 5},
        {"checkKeywordDelay", 3},
        {"resultDepth", 100},
        {"defaultDateRange", 1},
        {"applayDelayIndex", 0},
        {"sortProfileListBy", 0},
        {"isUseAdvancedDelay", false},
        {"numberOfKeywordsInCycle", 50},
        {"minutesOfPerCycle", 5},
        {"isLoadLastCategory", false},
        {"autoExportProfilesData", false},
        {"autoExportProfilesDataBySchedule", false},
        {"autoExportLocation", QVariant()},
        {"autoExportFormat", text("CSV")},
        {"isUseSimpleNameForAutoReport", false},
        {"isAddWeekMonthColumnForAutoReport", false},
        {"bingApiKey", text("")},
        {"googleApiKey", text("")},
        {"yahooApiKey", text("")},
        {"isUseGoogleApi", false},
        {"isUseBingApi", false},
        {"isUseYahooApi", false},
        {"checkForUpdatesOnStartup", true},
        {"checkForUpdatesEvery", 1},
        {"checkForScheduleEvery", 1},
        {"scheduleEnabled", false},
        {"lastScheduleTime", text("")},
        {"styleFile", text(":styles/blue/blue-style.txt")},
        {"isGraphBelowTable", false},
        {"companyName", text("Pollwick")},
        {"companyEmail", text("support@pollwick.example.org")},
        {"companyLogo", text(":pollwick.png")},
        {"companyAddress", text("")},
        {"companyTelephone", text("")},
        {"companyWebsite", text("https://pollwick.example.org/")},
        {"reportdateformat", 0},
        {"isinsertlogo", false},
        {"reportEncoding", text("StandardEncoding")},
        {"pdfExportMode", text("Encoding Mode")},
        {"addressText", text("Address")},
        {"telText", text("Tel")},
        {"emailText", text("e-mail")},
        {"kprfText", text("Keyword Position Report For")},
        {"kpoText", text("Keyword Position Overview")},
        {"seText", text("Search Engine")},
        {"inTop10Text", text("In Top 10")},
        {"inTop30Text", text("In Top 30")},
        {"inTop100Text", text("In Top 100")},
        {"notInTop100Text", text("Not In 100")},
        {"keywordText", text("Keyword")},
        {"isProxyMode", false},
        {"isUseFreeProxy", false},
        {"displayBugReport", true},
        {"firstTime", true},
        {"stayOnTop", false},
        {"minimizeToSystemTray", false},
        {"mainWindowHeight", 0},
        {"mainWindowWidth", 0},
        {"mainWinowMaximized", false},
        {"displayWelcomeMessage", true},
        {"isShowRankNumberInGraph", false},
        {"isShowVerticalHeader", false},
        {"lastCategory", text("All Profiles")},
        {"customizedDifDays", -1},
        {"isShowExtraInfoInSummaryTable", false},
        {"isShowBestColumnInSummaryTable", false},
        {"sortKeywordsBy", 99},
        {"isEnableCompetitorMode", false},
        {"isEnableGroupEngineMode", false},
        {"graphPageWidth", 850},
        {"graphPageHeight", 1000},
        {"graphUseCustomizedPageSize", false},
        {"generateSingleReportForEachGroup", false},
        {"addMoreDataInReportForMonthsAgo", false},
        {"monthsAgoForAddMoreData", 1},
        // Publisher-supplied: the engines' public hosts, no key, our own addresses.
        {"googleApiHost", text("www.googleapis.com")},
        {"googleResultPageHost", text("www.google")},
        {"bingWebHost", text("www.bing.com")},
        {"bingApiHost", text("api.bing.microsoft.com")},
        {"yahooApiHost", text("boss.yahooapis.com")},
        {"oneOffBingHost", text("www.bing.com")},
        {"oneOffGoogleHost", text("www.google.com.hk")},
        {"yahooFallbackAppId", text("")},
        {"defaultApiKeyList", text("")},
        {"updateServerHost", text("pollwick.example.org")},
        {"newsUrl", text("https://pollwick.example.org/product/news.txt")},
        {"supportEmail", text("support@pollwick.example.org")},
        {"websiteUrl", text("https://pollwick.example.org/")},
        {"blogUrl", text("https://pollwick.example.org/blog")},
        {"feedbackUrl", text("https://pollwick.example.org/feedback")},
        {"onlineHelpUrl", text("https://pollwick.example.org/help")},
        {"updateFailedHelpUrl", text("https://pollwick.example.org/help/update-failed")},
        {"forumUrl", text("https://pollwick.example.org/forum")},
        {"rssUrl", text("https://pollwick.example.org/news.rss")},
        {"twitterUrl", text("https://pollwick.example.org/twitter")},
        {"mySpaceUrl", text("https://pollwick.example.org/myspace")},
        {"facebookPageUrl", text("https://pollwick.example.org/facebook-page")},
        {"facebookGroupUrl", text("https://pollwick.example.org/facebook-group")},
        {"facebookShareUrl", text("https://pollwick.example.org/share")},
        {"googleApiSignupUrl", text("https://pollwick.example.org/signup/google-api")},
        {"yahooApiSignupUrl", text("https://pollwick.example.org/signup/yahoo-api")},
        {"bingApiSignupUrl", text("https://pollwick.example.org/signup/bing-api")},
    };
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus _data. init() and cleanup() run around each row, so rows share no files, stored keys
// or reports. The _data slots run before init(), when m_env is still null, and so must not use the
// folders.
class TestProgramOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void everySettingHasAnExpectedDefault();
    void folderDefaultsStayOutOfProgramFolder();
    void roundTrip_data();
    void roundTrip();
    void storedRows_data();
    void storedRows();
    void dataFileAtTheOlderDefaultPlace_data();
    void dataFileAtTheOlderDefaultPlace();
    void clearKeyRowMovesToStore_data();
    void clearKeyRowMovesToStore();
    void emptiedKeyLeavesStore();
    void storeAskedOnlyForKeysItHolds();
    void storeFromBeforeTheFlagsIsAskedOnce();
    void unavailableStoreIsReportedOnce();
    void keysNeverSavedAreNotAskedFor();
    void lastScheduleTimeSurvivesSetDefault();
    void languageFileFullPath();
    void signalsAndUpdateFlag();
    void destroyInstanceSaves();
    void unusableSettingsFile_data();
    void unusableSettingsFile();

private:
    QString folder() const { return m_env->perUserFolder(); }
    // Direct reads and planted rows rely on this being the file that ProgramOptions opens inside
    // folder().
    QString dbFile() const { return folder() + QStringLiteral("/settings.db"); }
    // Writes rows into a new settings table before any options object opens it.
    void prepareRows(const QVariantMap &rows);
    // Gives an invalid variant when the row is missing, which lets tests tell "no row" from a row
    // holding empty text or 0.
    QVariant row(const QString &key) const;
    // Gives SQLite's own name for the stored type, such as "text", or an empty string when there
    // is no row.
    QString rowType(const QString &key) const;
    // Files under the test's folders whose bytes hold the text.
    QStringList filesHolding(const QByteArray &text) const;

    // Set only between init() and cleanup(); the folder helpers dereference it without a check.
    std::unique_ptr<TestEnvironment> m_env;
    // Titles of the reports raised during the current test, in order.
    QStringList m_reports;
    // The handler that was in place before init(), kept so that cleanup() can put it back.
    ErrorReporter::Handler m_previousHandler;
};

void TestProgramOptions::init()
{
    // This comes first because the path helpers need it. cleanup() has already emptied the
    // pointer; otherwise the new environment would be built before the old one was destroyed.
    m_env = std::make_unique<TestEnvironment>();
    m_reports.clear();
    // The lambda keeps just the title, which is enough to count reports and tell them apart. It
    // captures this, so it must be taken out again before the test object goes away.
    m_previousHandler = ErrorReporter::setHandler(
        [this](ErrorReporter::Severity, const QString &title, const QString &) { m_reports.append(title); });
}

void TestProgramOptions::cleanup()
{
    // Put the old handler back before the environment goes, so that nothing reported from here on
    // is added to m_reports.
    ErrorReporter::setHandler(m_previousHandler);
    m_env.reset();
}

// A failing QVERIFY returns from this helper alone. The calling test is marked as failed but
// carries on, so later failures in the same test may just follow from this one.
void TestProgramOptions::prepareRows(const QVariantMap &rows)
{
    // The folder has to exist before SQLite can create the file in it. mkpath() also succeeds when
    // the folder is already there.
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(SqliteFile::exec(dbFile(), kCreateTable));
    // Keys and values are bound, not pasted into the statement, so each value keeps its type and
    // quotes in it need no escaping.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        QVERIFY(
            SqliteFile::exec(dbFile(), QStringLiteral("INSERT INTO settings VALUES (?, ?)"), {it.key(), it.value()}));
}

QVariant TestProgramOptions::row(const QString &key) const
{
    // Reads the file without going through ProgramOptions, so a test sees what was really written
    // and not what the object holds in memory.
    const auto rows = SqliteFile::select(dbFile(), QStringLiteral("SELECT value FROM settings WHERE key = ?"), {key});
    return rows.isEmpty() ? QVariant() : rows.first().first();
}

QString TestProgramOptions::rowType(const QString &key) const
{
    const auto rows =
        SqliteFile::select(dbFile(), QStringLiteral("SELECT typeof(value) FROM settings WHERE key = ?"), {key});
    return rows.isEmpty() ? QString() : rows.first().first().toString();
}

QStringList TestProgramOptions::filesHolding(const QByteArray &text) const
{
    QStringList hits;
    // Both roots are searched. A file reachable from both would be listed twice, which does not
    // matter to a caller that expects an empty list.
    for (const QString &root : {m_env->path(), m_env->homeFolder()}) {
        // QDir::Files alone leaves out names that begin with a dot, so a key written to a hidden
        // file or folder would be missed without QDir::Hidden.
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // The raw bytes are searched, so text left in a database page is found even if no
            // query would return it. A file that cannot be opened is skipped.
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                hits.append(file.fileName());
        }
    }
    return hits;
}

void TestProgramOptions::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    for (const auto &[name, value] : expectedDefaults())
        QTest::newRow(qPrintable(name)) << name << value;
}

void TestProgramOptions::defaults()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    // The two folder defaults are worked out here and not in defaults_data(), because that slot
    // runs before init() has set up the environment.
    if (name == QLatin1String("dataFilePath"))
        expected = QString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Pollwick/data.db"));
    else if (name == QLatin1String("autoExportLocation"))
        expected =
            QString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Pollwick"));

    ProgramOptions options(folder());
    options.load();
    const QVariant actual = options.value(name);
    // The types are compared first because QVariant can treat different number types as equal when
    // their values match.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual, expected);
    // A first start writes nothing until the options are saved.
    QVERIFY(!options.getSettingsDatabase()->count());
}

void TestProgramOptions::everySettingHasAnExpectedDefault()
{
    QStringList expected;
    for (const auto &pair : expectedDefaults())
        expected.append(pair.first);
    QStringList actual;
    for (const ProgramOptions::SettingInfo &info : ProgramOptions::settings())
        actual.append(QString::fromLatin1(info.name));
    // Comparing whole lists catches a setting that is missing, surplus, renamed or out of order,
    // which the rows of defaults() alone could not show.
    QCOMPARE(actual, expected);
}

void TestProgramOptions::folderDefaultsStayOutOfProgramFolder()
{
    ProgramOptions options(folder());
    options.load();
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString &path : {options.getDataFilePath(), options.getAutoExportLocation()}) {
        // The added slash keeps out a neighbour that merely begins with the same text: with a home
        // of /tmp/home, the path /tmp/home2/data.db must not pass.
        QVERIFY2(path.startsWith(m_env->homeFolder() + QLatin1Char('/')), qPrintable(path));
        QVERIFY2(!path.startsWith(programFolder), qPrintable(path));
    }
    // SQLite creates no folders: the data file's folder must be there.
    QVERIFY(QFileInfo(QFileInfo(options.getDataFilePath()).path()).isDir());
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits. A folder
    // with mode 040700 gives 0700, so its owner alone has access; one open to group or others
    // would fail.
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
}

void TestProgramOptions::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("secret");

    // The flag test is turned into a bool because a value streamed into a row must have exactly
    // the type its column was declared with.
    for (const ProgramOptions::SettingInfo &info : ProgramOptions::settings())
        QTest::newRow(info.name) << QString::fromLatin1(info.name) << bool(info.flags & ProgramOptions::Secret);
}

void TestProgramOptions::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, secret);

    QVariant expected;
    {
        // The inner scope ends the first object before the second one opens the same file, so the
        // values below come from storage and not from shared memory.
        ProgramOptions options(folder());
        options.load();
        // All settings are changed though each row checks one of them, so a setting whose storage
        // overwrites another's is caught too.
        changeEverySetting(options);
        expected = options.value(name);
        QVERIFY(options.save());
    }

    ProgramOptions fresh(folder());
    fresh.load();
    QCOMPARE(fresh.value(name).metaType(), expected.metaType());
    QCOMPARE(fresh.value(name), expected);
    // Loading again into the same object must give the same value, which shows that the first load
    // neither used up nor altered what was stored.
    fresh.load();
    QCOMPARE(fresh.value(name), expected);

    // The table and the credential store use the same key, the prefix followed by the setting's
    // name.
    const QString key = QStringLiteral("configuration/") + name;
    if (secret) {
        QCOMPARE(m_env->secrets().entries().value(key), expected.toString());
        // A saved secret leaves a row with empty text behind. The row is not dropped: row() would
        // then give an invalid variant and this comparison would fail.
        QCOMPARE(row(key), QVariant(QString(QLatin1String(""))));
    } else {
        QVERIFY(!m_env->secrets().entries().contains(key));
    }
}

void TestProgramOptions::storedRows_data()
{
    QTest::addColumn<QVariantMap>("rows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    // A marker that storedRows() swaps for the real path, which is not known while the rows are
    // being built.
    const QString defaultData = QStringLiteral("default data file");
    // The table exists and has a row, just not the one asked for, so this covers a single missing
    // setting and not a first start.
    QTest::newRow("missing row keeps default")
        << QVariantMap{{"configuration/checkKeywordDelay", 7}} << "resultDepth" << QVariant(100);
    QTest::newRow("stored number") << QVariantMap{{"configuration/resultDepth", 50}} << "resultDepth" << QVariant(50);
    QTest::newRow("text that is no number gives 0")
        << QVariantMap{{"configuration/resultDepth", "abc"}} << "resultDepth" << QVariant(0);
    QTest::newRow("bool stored as text") << QVariantMap{{"configuration/isProxyMode", "true"}} << "isProxyMode"
                                         << QVariant(true);
    QTest::newRow("date stored as text") << QVariantMap{{"configuration/lastUpdate", "2019-02-03"}} << "lastUpdate"
                                         << QVariant(QDate(2019, 2, 3));
    QTest::newRow("stored data file path") << QVariantMap{{"configuration/dataFilePath", "/srv/ranks/data.db"}}
                                           << "dataFilePath" << QVariant(QStringLiteral("/srv/ranks/data.db"));
    // An empty stored path counts as no path, unlike the text "abc" for a number above, which
    // gives 0 and not the default of 100.
    QTest::newRow("empty data file path")
        << QVariantMap{{"configuration/dataFilePath", ""}} << "dataFilePath" << QVariant(defaultData);
    // Keys are matched by exact case, so this row is passed over and the default path is used.
    QTest::newRow("data file path in other case")
        << QVariantMap{{"configuration/DataFilePath", "/srv/ranks/data.db"}} << "dataFilePath" << QVariant(defaultData);
    QTest::newRow("no data file path row")
        << QVariantMap{{"configuration/resultDepth", 50}} << "dataFilePath" << QVariant(defaultData);
}

void TestProgramOptions::storedRows()
{
    QFETCH(QVariantMap, rows);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    if (expected == QVariant(QStringLiteral("default data file")))
        expected = ProgramOptions::defaultDataFilePath();
    // The rows must be in place before the options object opens the file, or it would start from
    // an empty table.
    prepareRows(rows);

    ProgramOptions options(folder());
    options.load();
    QCOMPARE(options.value(name), expected);
}

void TestProgramOptions::dataFileAtTheOlderDefaultPlace_data()
{
    QTest::addColumn<bool>("fileThere");

    QTest::newRow("moved to the default place") << false;
    QTest::newRow("still there") << true;
}

// Earlier builds stored their default path, which named Pollwick twice; once
// the file has moved from there, the options follow it.
void TestProgramOptions::dataFileAtTheOlderDefaultPlace()
{
    QFETCH(bool, fileThere);

    const QString older = Platform::olderDefaultDataFilePath();
    prepareRows({{"configuration/dataFilePath", older}});
    // An empty file is enough, as the outcome turns on whether something exists at the older path.
    // Without it the test creates no file at the new place either, and the default path is still
    // expected.
    if (fileThere) {
        QVERIFY(QDir().mkpath(QFileInfo(older).path()));
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ProgramOptions options(folder());
    options.load();
    QCOMPARE(options.getDataFilePath(), fileThere ? older : ProgramOptions::defaultDataFilePath());
}

void TestProgramOptions::clearKeyRowMovesToStore_data()
{
    QTest::addColumn<bool>("storeFails");

    QTest::newRow("store accepts") << false;
    QTest::newRow("store fails") << true;
}

void TestProgramOptions::clearKeyRowMovesToStore()
{
    QFETCH(bool, storeFails);

    const QString key = QStringLiteral("configuration/googleApiKey");
    // A key in clear text in the table, next to an ordinary setting that must load normally
    // whatever happens to the key.
    prepareRows({{key, "clear-key"}, {"configuration/resultDepth", 50}});
    // Set before the options object exists, so that the store already fails at its first use
    // during load or save.
    m_env->secrets().setFailing(storeFails);

    {
        ProgramOptions options(folder());
        options.load();
        // The key in the row is usable after loading in both cases, even when the store cannot
        // take it over.
        QCOMPARE(options.getGoogleApiKey(), QStringLiteral("clear-key"));
        QCOMPARE(options.getResultDepth(), 50);

        options.save();
        if (storeFails) {
            // The only copy of the key stays where it was.
            QCOMPARE(row(key), QVariant(QStringLiteral("clear-key")));
            QVERIFY(m_env->secrets().entries().isEmpty());
            QCOMPARE(m_reports.size(), 1);
        } else {
            QCOMPARE(row(key), QVariant(QString(QLatin1String(""))));
            // The emptied row must hold text. The value comparison above does not show the stored
            // type, so SQLite is asked for it.
            QCOMPARE(rowType(key), QStringLiteral("text"));
            QCOMPARE(m_env->secrets().entries().value(key), QStringLiteral("clear-key"));
            QVERIFY(m_reports.isEmpty());
        }

        options.setGoogleApiKey(QStringLiteral("new-key"));
        options.save();
        QCOMPARE(options.getGoogleApiKey(), QStringLiteral("new-key"));
        if (storeFails) {
            // The new key could not be stored, so the row keeps the old one and the new one lives
            // in memory alone. Searching the files shows that it was not written in clear text
            // anywhere under the test's folders.
            QCOMPARE(row(key), QVariant(QStringLiteral("clear-key")));
            QCOMPARE(filesHolding("new-key"), QStringList());
            // Still one report after the second failed save: the same object does not tell the
            // user again.
            QCOMPARE(m_reports.size(), 1);
        } else {
            QCOMPARE(m_env->secrets().entries().value(key), QStringLiteral("new-key"));
        }
    }

    ProgramOptions fresh(folder());
    fresh.load();
    // With a failing store the change to "new-key" is lost when the first object ends, and the
    // next start falls back to "clear-key" from the row.
    QCOMPARE(fresh.getGoogleApiKey(), storeFails ? QStringLiteral("clear-key") : QStringLiteral("new-key"));
}

void TestProgramOptions::emptiedKeyLeavesStore()
{
    const QString key = QStringLiteral("configuration/bingApiKey");
    {
        ProgramOptions options(folder());
        options.load();
        options.setBingApiKey(QStringLiteral("bing-key"));
        QVERIFY(options.save());
        QVERIFY(m_env->secrets().entries().contains(key));

        // Saving an emptied key deletes its entry from the store instead of saving an empty one.
        // unavailableStoreIsReportedOnce() covers the case where the key is empty because it could
        // not be read.
        options.setBingApiKey(QString());
        QVERIFY(options.save());
        QVERIFY(!m_env->secrets().entries().contains(key));
    }
    ProgramOptions fresh(folder());
    fresh.load();
    QCOMPARE(fresh.getBingApiKey(), QString());
}

// A key never stored is never looked for: a first start and every start
// after it leave the keyring alone until a key is saved, and a key cleared
// again is no longer looked for.
void TestProgramOptions::storeAskedOnlyForKeysItHolds()
{
    const QString google = QStringLiteral("configuration/googleApiKey");
    {
        ProgramOptions options(folder());
        options.load();
        QVERIFY(options.save());
        options.load();
    }
    // The save wrote a flag of 0, which is different from no flag row at all: 0 says that the
    // store holds no such key and need not be asked.
    QCOMPARE(row(ProgramOptions::storedFlagKey(google)), QVariant(0));
    {
        ProgramOptions options(folder());
        options.load();
        // The read log has not been cleared since the test began, so this also covers both loads
        // in the first block.
        QCOMPARE(m_env->secrets().reads(), QStringList());
        options.setGoogleApiKey(QStringLiteral("google-key"));
        QVERIFY(options.save());
    }
    QCOMPARE(row(ProgramOptions::storedFlagKey(google)), QVariant(1));
    {
        ProgramOptions options(folder());
        options.load();
        // The exact list shows that the flagged key is read once and that the other keys, which
        // were never set, are not read.
        QCOMPARE(m_env->secrets().reads(), QStringList{google});
        QCOMPARE(options.getGoogleApiKey(), QStringLiteral("google-key"));
        options.setGoogleApiKey(QString());
        QVERIFY(options.save());
    }
    QVERIFY(m_env->secrets().entries().isEmpty());
    // The log still holds the read of the block above and would hide whether the next load asks
    // again.
    m_env->secrets().clearReads();
    ProgramOptions options(folder());
    options.load();
    QCOMPARE(m_env->secrets().reads(), QStringList());
    QVERIFY(m_reports.isEmpty());
}

// Settings written before the flags existed say nothing of the keyring: each
// key whose row a save wrote is looked for once, and what was found is kept
// for the next starts.
void TestProgramOptions::storeFromBeforeTheFlagsIsAskedOnce()
{
    const QString bing = QStringLiteral("configuration/bingApiKey");
    // The empty key rows show that an earlier save handled these keys, but there are no flag rows
    // to say whether the store has them. keysNeverSavedAreNotAskedFor() is the opposite case, with
    // no key rows either.
    prepareRows({{"configuration/resultDepth", 50},
                 {bing, ""},
                 {"configuration/googleApiKey", ""},
                 {"configuration/yahooApiKey", ""}});
    QVERIFY(m_env->secrets().store(bing, QStringLiteral("bing-key")) == SecretStore::Status::Ok);
    {
        ProgramOptions options(folder());
        options.load();
        // One read for each of the three key rows; just one of the three keys is really in the
        // store.
        QCOMPARE(m_env->secrets().reads().size(), 3);
        QCOMPARE(options.getBingApiKey(), QStringLiteral("bing-key"));
        QVERIFY(options.save());
    }
    // The save records what the load found out: 1 for the key that was there and 0 for one that
    // was not. The next load therefore asks for a single key.
    QCOMPARE(row(ProgramOptions::storedFlagKey(bing)), QVariant(1));
    QCOMPARE(row(ProgramOptions::storedFlagKey(QStringLiteral("configuration/yahooApiKey"))), QVariant(0));
    m_env->secrets().clearReads();
    ProgramOptions options(folder());
    options.load();
    QCOMPARE(m_env->secrets().reads(), QStringList{bing});
    QCOMPARE(options.getBingApiKey(), QStringLiteral("bing-key"));
}

// Without a keyring the user is told once, however many keys and loads ask;
// a key the keyring holds but could not give stays there, flagged.
void TestProgramOptions::unavailableStoreIsReportedOnce()
{
    const QString google = QStringLiteral("configuration/googleApiKey");
    prepareRows({{"configuration/resultDepth", 50},
                 {"configuration/bingApiKey", ""},
                 {google, ""},
                 {"configuration/yahooApiKey", ""}});
    m_env->secrets().setFailing(true);
    {
        ProgramOptions options(folder());
        options.load();
        options.load();
        // Two loads with three keys each make six reads. A failure does not stop the later reads;
        // it is the report that is held back.
        QCOMPARE(m_env->secrets().reads().size(), 6);
        QVERIFY(options.save());
    }
    // Six failed reads, spread over two loads, and the save after them lead to one report.
    QCOMPARE(m_reports, QStringList{QStringLiteral("Credential store unavailable")});
    // Nothing was learnt of the keyring.
    QCOMPARE(row(ProgramOptions::storedFlagKey(google)), QVariant());

    // The store has to work for a moment so that the key can be planted. The flag row is added by
    // hand to match it, and then the store fails again.
    m_env->secrets().setFailing(false);
    QVERIFY(m_env->secrets().store(google, QStringLiteral("google-key")) == SecretStore::Status::Ok);
    SqliteFile::exec(dbFile(), QStringLiteral("INSERT INTO settings VALUES (?, ?)"),
                     {ProgramOptions::storedFlagKey(google), 1});
    m_env->secrets().setFailing(true);
    {
        ProgramOptions options(folder());
        options.load();
        QCOMPARE(options.getGoogleApiKey(), QString());
        // The key is empty in memory because it could not be read, not because the user cleared
        // it. This save must therefore leave the entry and its flag alone, where
        // emptiedKeyLeavesStore() expects a removal.
        QVERIFY(options.save());
    }
    m_env->secrets().setFailing(false);
    QCOMPARE(m_env->secrets().entries().value(google), QStringLiteral("google-key"));
    QCOMPARE(row(ProgramOptions::storedFlagKey(google)), QVariant(1));
    ProgramOptions options(folder());
    options.load();
    QCOMPARE(options.getGoogleApiKey(), QStringLiteral("google-key"));
}

// Settings that no save wrote in full (no flag and no row for the keys) say
// the keyring holds none of them: it is not asked, and a start without a
// keyring shows no notice.
void TestProgramOptions::keysNeverSavedAreNotAskedFor()
{
    prepareRows({{"configuration/resultDepth", 50}});
    // A failing store makes any use of it visible, as a read in the log or as a report.
    m_env->secrets().setFailing(true);
    {
        ProgramOptions options(folder());
        options.load();
        options.load();
        QCOMPARE(m_env->secrets().reads(), QStringList());
        QVERIFY(options.save());
    }
    QVERIFY(m_reports.isEmpty());
    // The first save writes the flag as 0 although the store was failing, since the absence of key
    // rows had already settled the question.
    QCOMPARE(row(ProgramOptions::storedFlagKey(QStringLiteral("configuration/googleApiKey"))), QVariant(0));
}

void TestProgramOptions::lastScheduleTimeSurvivesSetDefault()
{
    ProgramOptions options(folder());
    options.load();
    options.setLastScheduleTime(QStringLiteral("2024-05-06T07:08:09"));
    options.setResultDepth(10);
    // Resetting puts resultDepth back from 10 to 100 but must keep the time of the last scheduled
    // run.
    options.setDefault();
    QCOMPARE(options.getLastScheduleTime(), QStringLiteral("2024-05-06T07:08:09"));
    QCOMPARE(options.getResultDepth(), 100);
}

void TestProgramOptions::languageFileFullPath()
{
    ProgramOptions options(folder());
    options.load();
    options.setLanguageFile(QStringLiteral("english_uk.language"));

    const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/english_uk.language");
    // With true the getter puts the program's languages folder in front of the name; with false it
    // gives the name as it was set.
    QCOMPARE(options.getLanguageFile(true), expected);
    QCOMPARE(options.getLanguageFile(false), QStringLiteral("english_uk.language"));
    // The build tree ships the pack where the program looks for it.
    QVERIFY(QFileInfo(expected).isFile());
}

void TestProgramOptions::signalsAndUpdateFlag()
{
    ProgramOptions options(folder());
    // The spies are connected before the first load because a spy records only signals sent after
    // it was created.
    QSignalSpy loadBefore(&options, &ProgramOptions::optionsLoadBefore);
    QSignalSpy loadAfter(&options, &ProgramOptions::optionsLoadAfter);
    QSignalSpy saveBefore(&options, &ProgramOptions::optionsSaveBefore);
    QSignalSpy saveAfter(&options, &ProgramOptions::optionsSaveAfter);
    QSignalSpy updated(&options, &ProgramOptions::optionsUpdated);

    options.load();
    options.setResultDepth(10);
    QCOMPARE(loadBefore.size(), 1);
    QCOMPARE(loadAfter.size(), 1);
    QCOMPARE(saveBefore.size(), 0);

    options.save();
    QCOMPARE(saveBefore.size(), 1);
    QCOMPARE(saveAfter.size(), 1);
    // Neither loading, setting a value nor saving announces an update; that takes a call to
    // sendUpdateSignal().
    QCOMPARE(updated.size(), 0);

    options.setCanSendUpdateSignal(false);
    options.sendUpdateSignal();
    QCOMPARE(updated.size(), 0);
    options.setCanSendUpdateSignal(true);
    options.sendUpdateSignal();
    // One signal and not two: the call made while the flag was off is dropped, not kept for later.
    QCOMPARE(updated.size(), 1);
}

void TestProgramOptions::destroyInstanceSaves()
{
    ProgramOptions *options = ProgramOptions::instance();
    QCOMPARE(ProgramOptions::instance(), options);
    options->load();
    options->setResultDepth(42);
    options->setGoogleApiKey(QStringLiteral("instance-key"));
    // There is no call to save() before this, so the values read back below show that destroying
    // the instance writes them. The options pointer must not be used after this line.
    ProgramOptions::destroyInstance();

    // The instance lives in $APPDATA/Pollwick.
    QVERIFY(QFileInfo(dbFile()).isFile());
    ProgramOptions fresh(folder());
    fresh.load();
    QCOMPARE(fresh.getResultDepth(), 42);
    QCOMPARE(fresh.getGoogleApiKey(), QStringLiteral("instance-key"));
}

void TestProgramOptions::unusableSettingsFile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("file is not SQLite") << "junk";
    QTest::newRow("connection read-only") << "readonly";
    QTest::newRow("folder under a regular file") << "blocked";
}

void TestProgramOptions::unusableSettingsFile()
{
    QFETCH(QString, kind);

    QString optionsFolder = folder();
    const QByteArray junk("PK\x03\x04 an archive, not a database", 34);
    if (kind == QLatin1String("junk")) {
        QVERIFY(QDir().mkpath(optionsFolder));
        QFile file(dbFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
    } else if (kind == QLatin1String("readonly")) {
        // A working object first writes a valid file with 50 in it, so the later attempt to store
        // 60 can be told apart.
        ProgramOptions options(optionsFolder);
        options.load();
        options.setResultDepth(50);
        QVERIFY(options.save());
    } else {
        // A regular file stands in the way of this path, so the options folder cannot be created
        // and the database cannot be opened.
        optionsFolder = QFileInfo(DbSeams::pathUnderRegularFile(m_env->path(), QStringLiteral("x"))).path();
    }

    // The expected warning must be announced before the object is created. It is left out for the
    // read-only case, whose file opens normally, because Qt Test fails a test when an announced
    // message never arrives.
    if (kind != QLatin1String("readonly"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to open settings database")));
    {
        ProgramOptions options(optionsFolder);
        if (kind == QLatin1String("readonly")) {
            // The object's own connection is made read-only after opening, so loading still works
            // and the failure comes at the write.
            QVERIFY(DbSeams::makeReadOnly(options.getSettingsDatabase()->database()));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("write failed")));
        }
        options.load();
        options.setResultDepth(60);
        options.setCompanyName(QStringLiteral("Kept in memory"));
        // A failed save must return false, leave the values in memory as they were set and raise
        // no report through ErrorReporter; the log warning is the one sign of it.
        QVERIFY(!options.save());
        QCOMPARE(options.getResultDepth(), 60);
        QCOMPARE(options.getCompanyName(), QStringLiteral("Kept in memory"));
        QVERIFY(m_reports.isEmpty());
    }

    // The options object is gone by now, so these checks also cover anything its destruction might
    // write. A file that is not a database must keep its bytes, and the read-only one must still
    // hold 50 and not 60.
    if (kind == QLatin1String("junk")) {
        QFile file(dbFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), junk);
    } else if (kind == QLatin1String("readonly")) {
        QCOMPARE(row(QStringLiteral("configuration/resultDepth")).toInt(), 50);
    }
}

// Creates a QCoreApplication without a GUI, which the tests need for applicationDirPath(). The moc
// output is included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
