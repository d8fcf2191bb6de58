/*
 * Checks how settings from an older config.conf or the native store are taken over, and how the
 * Google API key moves from there to the secret store. A test writes older settings, runs
 * ProgramOptions through load and save, and then looks at the values, the bytes left in the file
 * and the stored secrets. Loading alone changes nothing on disk; a save fills the settings table,
 * and from then on the table is read. The key leaves the file once the store has taken it or the
 * user has cleared it. Several ProgramOptions objects on one folder stand for several runs of the
 * program.
 */
#include "platform/ErrorReporter.h"
#include "platform/Platform.h"
#include "settings/LegacyIniFile.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSettings>
#include <QTest>

// Settings that older versions kept in config.conf (or the native store) are
// taken over while the settings table is still empty.
class TestLegacySettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importIni_data();
    void importIni();
    void importRepeatsUntilSaved();
    void olderFileKeptExceptMovedKey_data();
    void olderFileKeptExceptMovedKey();
    void lineRewriteThatFallsShortGivesWayToQSettings();
    void keyStaysInOlderFileUntilStoreTakesIt_data();
    void keyStaysInOlderFileUntilStoreTakesIt();
    void nativeStore();

private:
    QString configFile() const { return m_env->perUserFolder() + QStringLiteral("/config.conf"); }
    void writeConfig(const QByteArray &content);
    QByteArray readConfig() const;

    std::unique_ptr<TestEnvironment> m_env;
    // The handler is shared by the whole process, so the one found in init is kept here and put
    // back in cleanup.
    ErrorReporter::Handler m_previousHandler;
};

void TestLegacySettings::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The store's failure notice is not what these tests look at.
    m_previousHandler = ErrorReporter::setHandler([](ErrorReporter::Severity, const QString &, const QString &) {});
}

void TestLegacySettings::cleanup()
{
    ErrorReporter::setHandler(m_previousHandler);
    m_env.reset();
}

// A failed check in here ends only this helper, not the calling test, though the test is then
// marked as failed.
void TestLegacySettings::writeConfig(const QByteArray &content)
{
    // Nothing may have created the folder yet when a test begins; mkpath also succeeds when it is
    // already there.
    QVERIFY(QDir().mkpath(m_env->perUserFolder()));
    QFile file(configFile());
    // Opening for writing empties the file, so a second call replaces the older settings as a
    // whole, which importRepeatsUntilSaved relies on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Read as raw bytes, without text mode, so that line ends can be compared exactly. A file that
// cannot be opened looks the same as an empty one.
QByteArray TestLegacySettings::readConfig() const
{
    QFile file(configFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestLegacySettings::importIni_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    // QSettings writes a date as a serialised variant, as older versions did.
    QByteArray variantDate;
    {
        QTemporaryDir dir;
        {
            // QSettings writes its changes at the latest when destroyed, so the inner scope has to
            // close before the file is read.
            QSettings writer(dir.filePath(QStringLiteral("w.conf")), QSettings::IniFormat);
            writer.setValue(QStringLiteral("configuration/lastUpdate"), QDate(2010, 5, 1));
        }
        QFile written(dir.filePath(QStringLiteral("w.conf")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        variantDate = written.readAll();
        // Guards the row that uses this content: were the date written as plain text, that row
        // would only repeat "date as text".
        QVERIFY(variantDate.contains("@Variant"));
    }

    const QByteArray onlyDepth("[configuration]\nresultDepth=50\n");
    // 100 is the default for resultDepth, the value to expect wherever the file has no say.
    QTest::newRow("no file") << QByteArray() << "resultDepth" << QVariant(100);
    QTest::newRow("only resultDepth") << onlyDepth << "resultDepth" << QVariant(50);
    // The import goes key by key: the file sets resultDepth to 50, and checkKeywordDelay keeps its
    // default of 3.
    QTest::newRow("only resultDepth: others keep defaults") << onlyDepth << "checkKeywordDelay" << QVariant(3);
    QTest::newRow("DataFilePath in odd case") << QByteArray("[configuration]\nDataFilePath=/srv/old/data.db\n")
                                              << "dataFilePath" << QVariant(QStringLiteral("/srv/old/data.db"));
    QTest::newRow("section and key in capitals")
        << QByteArray("[CONFIGURATION]\nRESULTDEPTH=20\n") << "resultDepth" << QVariant(20);
    // Not every key in the file is taken over: the 7 is ignored and the default of 50 stays.
    QTest::newRow("key outside the older set: number")
        << QByteArray("[configuration]\nnumberOfKeywordsInCycle=7\nlastCategory=Work\n") << "numberOfKeywordsInCycle"
        << QVariant(50);
    QTest::newRow("key outside the older set: text")
        << QByteArray("[configuration]\nnumberOfKeywordsInCycle=7\nlastCategory=Work\n") << "lastCategory"
        << QVariant(QStringLiteral("All Profiles"));
    QTest::newRow("key in another section")
        << QByteArray("[other]\nresultDepth=20\n") << "resultDepth" << QVariant(100);
    // The entry is present, so it replaces the default of 100, and text that cannot be converted
    // counts as 0.
    QTest::newRow("text that is no number gives 0")
        << QByteArray("[configuration]\nresultDepth=abc\n") << "resultDepth" << QVariant(0);
    QTest::newRow("bool as word") << QByteArray("[configuration]\nisProxyMode=true\n") << "isProxyMode"
                                  << QVariant(true);
    QTest::newRow("bool as 0") << QByteArray("[configuration]\nfirstTime=0\n") << "firstTime" << QVariant(false);
    QTest::newRow("date as text") << QByteArray("[configuration]\nlastUpdate=2010-05-01\n") << "lastUpdate"
                                  << QVariant(QDate(2010, 5, 1));
    QTest::newRow("date as serialised variant") << variantDate << "lastUpdate" << QVariant(QDate(2010, 5, 1));
    QTest::newRow("empty entry replaces default") << QByteArray("[configuration]\nautoExportFormat=\n")
                                                  << "autoExportFormat" << QVariant(QString(QLatin1String("")));
    // The quotes matter: QSettings reads a bare comma as the separator of a list, which would
    // split the address in two.
    QTest::newRow("quoted text with comma")
        << QByteArray("[configuration]\ncompanyAddress=\"1 Main St, Springfield\"\n") << "companyAddress"
        << QVariant(QStringLiteral("1 Main St, Springfield"));
    QTest::newRow("API key in clear") << QByteArray("[configuration]\ngoogleApiKey=old-key\n") << "googleApiKey"
                                      << QVariant(QStringLiteral("old-key"));
}

void TestLegacySettings::importIni()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    if (!content.isNull())
        writeConfig(content);

    // An object of its own on the temporary folder, not the shared instance, so no value from an
    // earlier row is still in memory.
    ProgramOptions options(m_env->perUserFolder());
    options.load();
    QCOMPARE(options.value(name), expected);
}

void TestLegacySettings::importRepeatsUntilSaved()
{
    writeConfig("[configuration]\nresultDepth=50\n");
    const QString dbFile = m_env->perUserFolder() + QStringLiteral("/settings.db");

    ProgramOptions options(m_env->perUserFolder());
    options.load();
    QCOMPARE(options.getResultDepth(), 50);
    // Loading has put the values into the object only; the table is still empty, which is why the
    // next load imports again.
    QVERIFY(SqliteFile::select(dbFile, QStringLiteral("SELECT key FROM settings")).isEmpty());

    // Until a save, every load takes the older file over again.
    options.setResultDepth(60);
    options.load();
    QCOMPARE(options.getResultDepth(), 50);

    // This save puts 50 into the table. The file then says 70 and 9, but neither is read: the
    // depth stays 50 and the delay keeps its default of 3.
    QVERIFY(options.save());
    writeConfig("[configuration]\nresultDepth=70\ncheckKeywordDelay=9\n");
    options.load();
    QCOMPARE(options.getResultDepth(), 50);
    QCOMPARE(options.getCheckKeywordDelay(), 3);
}

void TestLegacySettings::olderFileKeptExceptMovedKey_data()
{
    QTest::addColumn<QByteArray>("content");
    // Makes the secret store refuse the key, in which case the file has to stay as it was, byte
    // for byte.
    QTest::addColumn<bool>("storeFails");
    QTest::addColumn<QString>("expectedKey");
    QTest::addColumn<QByteArray>("expectedContent");

    // Written by hand over the years: a comment, spaces around "=", a Latin-1
    // byte, keys out of order, another section.
    const QByteArray head("; Pollwick settings\r\n[configuration]\r\ncompanyName=Caf\xe9 M\xfcller\r\n"
                          "resultDepth = 50\r\n");
    const QByteArray tail("languageFile=english_uk.language\r\n\r\n[other]\r\nz=1\r\n");
    const QByteArray keyLine("googleApiKey=old-key\r\n");

    // Without a key to move there is no reason to touch the file.
    QTest::newRow("no key in the file") << QByteArray(head + tail) << false << "" << QByteArray(head + tail);
    QTest::newRow("key moved to the store")
        << QByteArray(head + keyLine + tail) << false << "old-key" << QByteArray(head + tail);
    // The key is still loaded from the file, so the user loses nothing while the store is out of
    // order.
    QTest::newRow("store fails") << QByteArray(head + keyLine + tail) << true << "old-key"
                                 << QByteArray(head + keyLine + tail);
    QTest::newRow("key in other case, with spaces")
        << QByteArray(head + "  GoogleAPIKey = old-key\r\n" + tail) << false << "old-key" << QByteArray(head + tail);
    // QSettings treats [General] as no section and a backslash in a name as the separator, so this
    // line too means configuration/googleApiKey.
    QTest::newRow("key written whole under General")
        << QByteArray("[General]\nconfiguration\\googleApiKey=old-key\nz=1\n") << false << "old-key"
        << QByteArray("[General]\nz=1\n");
    // A backslash at the end of a line joins the next one to it, so the value is "old-key" and
    // both lines have to go.
    QTest::newRow("value running on to the next line")
        << QByteArray("[configuration]\ngoogleApiKey=old\\\n-key\nresultDepth=50\n") << false << "old-key"
        << QByteArray("[configuration]\nresultDepth=50\n");
    // The name alone does not decide: the line under [other] is a different setting and must
    // survive.
    QTest::newRow("same name in another section")
        << QByteArray("[other]\ngoogleApiKey=not-ours\n[configuration]\ngoogleApiKey=old-key\n") << false << "old-key"
        << QByteArray("[other]\ngoogleApiKey=not-ours\n[configuration]\n");

    // Files whose lines QSettings reads otherwise than line by line: the key
    // goes as QSettings read it, and every other line stays.
    QTest::newRow("lines ending in a lone CR")
        << QByteArray("; kept\r[configuration]\rresultDepth=50\rgoogleApiKey=old-key\rz=1\r") << false << "old-key"
        << QByteArray("; kept\r[configuration]\rresultDepth=50\rz=1\r");
    // "%41" is the escape for "A", so the name reads googleApiKey although the line does not
    // contain that text.
    QTest::newRow("name with a percent escape")
        << QByteArray("; kept\n[configuration]\ngoogle%41piKey=old-key\nresultDepth=50\n") << false << "old-key"
        << QByteArray("; kept\n[configuration]\nresultDepth=50\n");
    // With the vertical tab in front, the line is no header, so the key below still belongs to
    // [configuration] and is moved.
    QTest::newRow("vertical tab before a header: no section there")
        << QByteArray("[configuration]\nresultDepth=50\n\v[other]\ngoogleApiKey=old-key\nz=1\n") << false << "old-key"
        << QByteArray("[configuration]\nresultDepth=50\n\v[other]\nz=1\n");
    // The reverse case: the form feed spoils the second header, so the last line still belongs to
    // [other] and has to stay, however much it looks like the key.
    QTest::newRow("form feed before a header: another section's line stays")
        << QByteArray("[configuration]\ngoogleApiKey=old-key\n[other]\nz=1\n\f[configuration]\ngoogleApiKey=not-ours\n")
        << false << "old-key"
        << QByteArray("[configuration]\n[other]\nz=1\n\f[configuration]\ngoogleApiKey=not-ours\n");
    // The file holds two backslashes, which stand for one in the value. They do not join the
    // lines, so resultDepth must not be removed along with the key.
    QTest::newRow("value ending in an escaped backslash")
        << QByteArray("[configuration]\ngoogleApiKey=old-key\\\\\nresultDepth=50\n") << false << "old-key\\"
        << QByteArray("[configuration]\nresultDepth=50\n");
    // A line break inside quotes is part of the value, which therefore covers two lines of the
    // file; both go.
    QTest::newRow("quoted value over two lines")
        << QByteArray("[configuration]\ngoogleApiKey=\"old\n-key\"\nresultDepth=50\n") << false << "old\n-key"
        << QByteArray("[configuration]\nresultDepth=50\n");
    // The last line is the rest of the company name, not a setting; removing it would cut that
    // value short.
    QTest::newRow("another value running on over a line like the key's")
        << QByteArray("[configuration]\ngoogleApiKey=old-key\ncompanyName=Acme\\\ngoogleApiKey=not-a-key\n") << false
        << "old-key" << QByteArray("[configuration]\ncompanyName=Acme\\\ngoogleApiKey=not-a-key\n");
    QTest::newRow("another name running on over a line like the key's")
        << QByteArray("[configuration]\ncompany\\\ngoogleApiKey=Acme\ngoogleApiKey=old-key\n") << false << "old-key"
        << QByteArray("[configuration]\ncompany\\\ngoogleApiKey=Acme\n");
    // The lone bracket ends [configuration]. The name below it is spelled whole as in the
    // [General] row, but here it is not the key and stays.
    QTest::newRow("header that is only [")
        << QByteArray("[configuration]\ngoogleApiKey=old-key\n[\nconfiguration\\googleApiKey=not-ours\n") << false
        << "old-key" << QByteArray("[configuration]\n[\nconfiguration\\googleApiKey=not-ours\n");
}

void TestLegacySettings::olderFileKeptExceptMovedKey()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, storeFails);
    QFETCH(QString, expectedKey);
    QFETCH(QByteArray, expectedContent);

    writeConfig(content);
    // Readable and writable by the owner alone; a rewrite that creates a new file could widen
    // this, which is checked further down.
    QVERIFY(QFile::setPermissions(configFile(), QFile::ReadOwner | QFile::WriteOwner));
    m_env->secrets().setFailing(storeFails);
    {
        // The scope ends this run of the program before the file is examined.
        ProgramOptions options(m_env->perUserFolder());
        options.load();
        // Right after the import, before any save, the key has to be there whether or not the
        // store works.
        QCOMPARE(options.getGoogleApiKey(), expectedKey);
        // This is the step that moves the key to the store and then takes its line out of the
        // file.
        options.save();
        // Loaded from the settings table now, the key is still there.
        options.load();
        QCOMPARE(options.getGoogleApiKey(), expectedKey);
    }

    // Compared as a whole, so a changed comment, line end or order of keys fails the row, not just
    // a key left behind.
    QCOMPARE(readConfig(), expectedContent);
    QCOMPARE(QFile::permissions(configFile()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // Read back as an older version would: the key is gone in every case.
    if (!storeFails && !expectedKey.isEmpty()) {
        // A second check, by QSettings rather than by bytes: it finds the key under an escaped
        // name or in another case, where a search for the text would miss it.
        const QSettings settings(configFile(), QSettings::IniFormat);
        for (const QString &name : settings.allKeys())
            QVERIFY2(name.compare(QLatin1String("configuration/googleApiKey"), Qt::CaseInsensitive) != 0,
                     qPrintable(name));
    }
    const QString key = QStringLiteral("configuration/googleApiKey");
    // With the store failing or no key in the file, the store must not hold even an empty entry
    // for the key.
    if (storeFails || expectedKey.isEmpty())
        QVERIFY(!m_env->secrets().entries().contains(key));
    else
        QCOMPARE(m_env->secrets().entries().value(key), expectedKey);
}

// Where the line rewrite does not read back as it should, QSettings removes
// the key: the layout goes, every other value stays.
void TestLegacySettings::lineRewriteThatFallsShortGivesWayToQSettings()
{
    // Has what each way of removal treats differently: a comment, which QSettings drops, and a
    // quoted value with a comma and UTF-8 letters, which it must keep.
    writeConfig("; comment\n[configuration]\ngoogleApiKey=old-key\ncompanyName=\"Caf\xc3\xa9, M\xc3\xbcller\"\n"
                "resultDepth=50\n[other]\nz=1\n");
    // Takes the place of the line rewrite and removes nothing, so the key is still there on
    // reading back and the fallback has to step in.
    const auto unchanged = [](const QByteArray &content, const QStringList &) { return content; };
    QCOMPARE(LegacyIniFile::removeKeys(configFile(), {QStringLiteral("configuration/googleApiKey")}, unchanged),
             LegacyIniFile::Outcome::Reformatted);

    const QByteArray content = readConfig();
    QVERIFY(!content.contains("old-key"));
    // The lost comment shows that QSettings wrote the file anew, which is what the outcome
    // Reformatted reports.
    QVERIFY(!content.contains("comment"));
    const QSettings settings(configFile(), QSettings::IniFormat);
    QCOMPARE(settings.allKeys(), (QStringList{QStringLiteral("configuration/companyName"),
                                              QStringLiteral("configuration/resultDepth"), QStringLiteral("other/z")}));
    QCOMPARE(settings.value(QStringLiteral("configuration/companyName")),
             QVariant(QStringLiteral("Caf\u00e9, M\u00fcller")));
    QCOMPARE(settings.value(QStringLiteral("configuration/resultDepth")), QVariant(QStringLiteral("50")));

    // Nothing left to remove.
    QCOMPARE(LegacyIniFile::removeKeys(configFile(), {QStringLiteral("configuration/googleApiKey")}),
             LegacyIniFile::Outcome::Unchanged);
}

void TestLegacySettings::keyStaysInOlderFileUntilStoreTakesIt_data()
{
    QTest::addColumn<bool>("storeBack");   // the store works again in the second run
    QTest::addColumn<bool>("clearKey");    // the user clears the key in the second run
    QTest::addColumn<QString>("finalKey"); // what a third run loads
    QTest::addColumn<bool>("keyLineKept"); // config.conf still holds the key

    // The second run still finds the key in the file, hands it to the store and removes the line.
    QTest::newRow("store back in the next run") << true << false << "old-key" << false;
    // The third run loads the key from the file again, since the store never took it.
    QTest::newRow("store still failing") << false << false << "old-key" << true;
    // The line has to go although the store fails; if it stayed, the third run would bring back
    // the key that the user cleared.
    QTest::newRow("key cleared while the store fails") << false << true << "" << false;
}

void TestLegacySettings::keyStaysInOlderFileUntilStoreTakesIt()
{
    QFETCH(bool, storeBack);
    QFETCH(bool, clearKey);
    QFETCH(QString, finalKey);
    QFETCH(bool, keyLineKept);

    writeConfig("[configuration]\nresultDepth=50\ngoogleApiKey=old-key\n");
    m_env->secrets().setFailing(true);
    {
        // First run: the import fills the settings table, but the store refuses the key.
        ProgramOptions options(m_env->perUserFolder());
        options.load();
        options.save();
    }
    // The refused key must still have its line, as this is the only place that holds it between
    // the runs.
    QVERIFY(readConfig().contains("googleApiKey"));

    // Stays in force for the second and the third run alike.
    m_env->secrets().setFailing(!storeBack);
    {
        ProgramOptions options(m_env->perUserFolder());
        options.load();
        // Comes from the settings table by now, while the key below still comes from the older
        // file: the two are tracked apart, so a filled table does not hide the key.
        QCOMPARE(options.getResultDepth(), 50);
        QCOMPARE(options.getGoogleApiKey(), QStringLiteral("old-key"));
        if (clearKey)
            options.setGoogleApiKey(QString());
        options.save();
    }

    QCOMPARE(readConfig().contains("googleApiKey"), keyLineKept);
    // Whatever happens to the key, the other lines of the older file are left alone.
    QVERIFY(readConfig().contains("resultDepth=50"));
    // The third run, a fresh object, so nothing the second run held in memory can make up for a
    // key that was not stored.
    ProgramOptions options(m_env->perUserFolder());
    options.load();
    QCOMPARE(options.getGoogleApiKey(), finalKey);
}

void TestLegacySettings::nativeStore()
{
    {
        // Destroyed at the end of the block, which writes the values out before the import opens
        // the store again.
        std::unique_ptr<QSettings> native = Platform::nativeSettings();
        // Spelled in capitals on purpose: the import has to find it as resultDepth.
        native->setValue(QStringLiteral("Configuration/ResultDepth"), 40);
        native->setValue(QStringLiteral("configuration/googleApiKey"), QStringLiteral("native-key"));
        native->setValue(QStringLiteral("configuration/lastCategory"), QStringLiteral("Work"));
        native->setValue(QStringLiteral("mainwindow/geometry"), QByteArray("layout"));
    }
    {
        ProgramOptions options(m_env->perUserFolder());
        // load() is not used here: the defaults are set and the native import is called directly
        // on top of them, so config.conf plays no part.
        options.setDefault();
        options.importLegacyRegistrySettings();
        QCOMPARE(options.getResultDepth(), 40);
        QCOMPARE(options.getGoogleApiKey(), QStringLiteral("native-key"));
        // "Work" is in the native store, but this key is not among those taken over, so the
        // default stays, as in the rows of importIni.
        QCOMPARE(options.getLastCategory(), QStringLiteral("All Profiles"));
        // As with the older file, the key is moved to the secret store on saving, not on
        // importing.
        QVERIFY(options.save());
    }

    std::unique_ptr<QSettings> native = Platform::nativeSettings();
    native->sync();
    // Only the key is gone. The settings already taken over, the ignored one and the window layout
    // all remain for an older version to read.
    QCOMPARE(native->allKeys(),
             QStringList({QStringLiteral("Configuration/ResultDepth"), QStringLiteral("configuration/lastCategory"),
                          QStringLiteral("mainwindow/geometry")}));
    QCOMPARE(m_env->secrets().entries().value(QStringLiteral("configuration/googleApiKey")),
             QStringLiteral("native-key"));
}

QTEST_GUILESS_MAIN(TestLegacySettings)
#include "tst_legacysettings.moc"
