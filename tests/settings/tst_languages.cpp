/*
 * Checks how language packs are listed, read and chosen for a locale, and how a pack leads to its
 * translation file. A pack is a small INI description whose "file" entry names the translation;
 * the language code in that name is what a locale is matched against, with "english_uk.language"
 * as the fallback. Most tests write packs into a temporary environment, made anew for every row,
 * and ask LanguageManager about them. The last three use the folder beside the program or a
 * fixture folder with a German pack instead.
 */
#include "platform/Platform.h"
#include "settings/Language.h"
#include "settings/LanguageManager.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

// File name (a folder when it ends in "/") to content.
using Files = QMap<QString, QByteArray>;

namespace {

// Only the translation name varies: pack("Plemo_de.qm") has file=Plemo_de.qm, id=x and
// version=1.0. Packs made here share one id, so a test about ids has to write its own.
QByteArray pack(const QByteArray &file)
{
    return "[language]\nfile=" + file + "\nid=x\nversion=1.0\n";
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultForLocale_data();
    void defaultForLocale();
    void folderListing();
    void readLanguageFile_data();
    void readLanguageFile();
    void qmFile_data();
    void qmFile();
    void shippedPacks();
    void germanLocaleGetsEnglish();
    void germanFixtureLoads();

private:
    // Writes "name=content" entries under the folder; a name ending in "/" is a folder.
    static void writeFiles(const QString &folder, const Files &files);

    // Replaced for every test and data row, so files written for one row cannot turn up in the
    // listing of the next.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestLanguages::init()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestLanguages::cleanup()
{
    m_env.reset();
}

// A failing QVERIFY in here marks the test as failed but returns from this helper only; the
// calling test runs on.
void TestLanguages::writeFiles(const QString &folder, const Files &files)
{
    QVERIFY(QDir().mkpath(folder));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = folder + QLatin1Char('/') + it.key();
        // The "/" at the end is the only mark of a folder; its content in the map is ignored.
        if (it.key().endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // QFile creates no folders, so for "packs/sub/Plemo_de.qm" the folder "packs/sub" has to
        // be made first.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Closed at the end of each round, which puts the content on disk before a test reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

void TestLanguages::defaultForLocale_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // "null" is the text a pack carries when its language needs no translation file.
    const Files shipped{{"german.language", pack("Plemo_de.qm")}, {"english_uk.language", pack("null")}};
    QTest::newRow("german under de_DE") << shipped << "de_DE"
                                        << "german.language";
    // No pack has the code "fr", so the fallback is chosen.
    QTest::newRow("german under fr_FR") << shipped << "fr_FR"
                                        << "english_uk.language";
    // "C" has no underscore and so yields an empty language code, which matches the equally empty
    // code in "Plemo_.qm".
    QTest::newRow("locale without underscore")
        << Files{{"odd.language", pack("Plemo_.qm")}, {"german.language", pack("Plemo_de.qm")}} << "C"
        << "odd.language";
    QTest::newRow("two packs, one translation: first name wins")
        << Files{{"b.language", pack("Plemo_de.qm")}, {"a.language", pack("Plemo_de.qm")}} << "de_DE"
        << "a.language";
    // Names are ordered by character code: "Z" is 90 and "a" is 97, so "Z.language" comes first
    // and wins.
    QTest::newRow("capitals sort first") << Files{{"a.language", pack("Plemo_de.qm")},
                                                  {"Z.language", pack("Plemo_de.qm")}}
                                         << "de_DE"
                                         << "Z.language";
    // Three near misses: a further suffix, a suffix in capitals, and a folder with a fitting name.
    // None counts as a pack, so the fallback is given.
    QTest::newRow("suffix must be .language exactly")
        << Files{{"x.language.bak", pack("Plemo_de.qm")}, {"X.LANGUAGE", pack("Plemo_de.qm")}, {"folder.language/", {}}}
        << "de_DE"
        << "english_uk.language";
    QTest::newRow("hidden pack skipped") << Files{{".hidden.language", pack("Plemo_de.qm")}} << "de_DE"
                                         << "english_uk.language";
    // Only the first letter differs from "Plemo_de.qm", and that is enough for no match.
    QTest::newRow("translation name compared exactly") << Files{{"german.language", pack("plemo_de.qm")}} << "de_DE"
                                                       << "english_uk.language";
    // The fallback name is returned even though no such file lies in the folder, so callers cannot
    // take the answer as proof that the pack exists.
    QTest::newRow("empty folder") << Files() << "de_DE"
                                  << "english_uk.language";
}

void TestLanguages::defaultForLocale()
{
    QFETCH(Files, files);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    const QString folder = m_env->filePath(QStringLiteral("languages"));
    writeFiles(folder, files);
    // The locale is passed in, which keeps the rows independent of the machine's own locale;
    // germanLocaleGetsEnglish covers the call without it.
    QCOMPARE(LanguageManager::defaultLanguageFileForFolder(folder, locale), expected);
}

void TestLanguages::folderListing()
{
    const QString first = m_env->filePath(QStringLiteral("first"));
    // Three files but two packs: "notes.txt" must not be counted. This "b" is the one pack with
    // every key filled, so that each getter can be checked against a value of its own.
    writeFiles(first, {{"b.language", "[language]\nfile=Plemo_de.qm\nid=b\nversion=2.0\nauthor=Ann\n"
                                      "contact=ann@example.org\ndescription=Bee\n"},
                       {"a.language", pack("Plemo_fr.qm")},
                       {"notes.txt", "x"}});
    const QString second = m_env->filePath(QStringLiteral("second"));
    writeFiles(second, {{"c.language", pack("Plemo_it.qm")}});

    LanguageManager manager;
    manager.loadLangFiles(first);
    QCOMPARE(manager.getLanguagesCount(), 2);
    QCOMPARE(manager.getLanguage(0)->getFileName(), QStringLiteral("a.language"));
    // Used only up to the next loadLangFiles, which replaces the packs.
    const Language *b = manager.getLanguage(1);
    QCOMPARE(b->getFileName(), QStringLiteral("b.language"));
    QCOMPARE(b->getFile(), QStringLiteral("Plemo_de.qm"));
    QCOMPARE(b->getId(), QStringLiteral("b"));
    QCOMPARE(b->getVersion(), QStringLiteral("2.0"));
    QCOMPARE(b->getAuthor(), QStringLiteral("Ann"));
    QCOMPARE(b->getContact(), QStringLiteral("ann@example.org"));
    QCOMPARE(b->getDescription(), QStringLiteral("Bee"));
    // Not a key of the description: the code is taken from the translation name, "de" out of
    // "Plemo_de.qm".
    QCOMPARE(b->getLanguageCode(), QStringLiteral("de"));
    // The valid indexes are 0 and 1; one below and one above give a null pointer rather than a
    // neighbour.
    QCOMPARE(manager.getLanguage(-1), nullptr);
    QCOMPARE(manager.getLanguage(2), nullptr);
    QVERIFY(manager.containsLanguageId(QStringLiteral("b")));
    QVERIFY(!manager.containsLanguageId(QStringLiteral("B")));
    // Only the part before the underscore decides, so Austria gets the German pack.
    QCOMPARE(manager.getLanguageForLocale(QStringLiteral("de_AT")), b);

    // A second folder replaces the first one's packs.
    manager.loadLangFiles(second);
    QCOMPARE(manager.getLanguagesCount(), 1);
    QCOMPARE(manager.getLanguage(0)->getFileName(), QStringLiteral("c.language"));

    // A single pack that cannot be read leaves the list as it was, while a folder that does not
    // exist, two lines on, empties it.
    manager.loadLanguage(m_env->filePath(QStringLiteral("missing.language")));
    QCOMPARE(manager.getLanguagesCount(), 1);
    manager.loadLangFiles(m_env->filePath(QStringLiteral("no such folder")));
    QCOMPARE(manager.getLanguagesCount(), 0);
}

void TestLanguages::readLanguageFile_data()
{
    // QByteArray("") is empty but not null: it gives a file without content, while QByteArray()
    // gives no file.
    QTest::addColumn<QByteArray>("content");   // null: no file
    // An empty list means that no Language object is expected. Six empty strings mean that there
    // is an object with nothing in its fields.
    QTest::addColumn<QStringList>("expected"); // file, id, version, author, contact, description

    QTest::newRow("all keys") << QByteArray("[language]\nfile=Plemo_de.qm\nid=german\nversion=3.6.2\nauthor=A\n"
                                            "contact=a@example.org\ndescription=Deutsch\n")
                              << QStringList{"Plemo_de.qm", "german", "3.6.2", "A", "a@example.org", "Deutsch"};
    // The keys count only inside [language]; the same name in another section, or before any
    // section, is not taken.
    QTest::newRow("no keys") << QByteArray("[other]\nfile=Plemo_de.qm\n") << QStringList(6, QString());
    QTest::newRow("keys outside a section") << QByteArray("file=Plemo_de.qm\nid=german\n") << QStringList(6, QString());
    QTest::newRow("empty file") << QByteArray("") << QStringList(6, QString());
    QTest::newRow("not INI") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[[[===\xff\xfe", 27)
                             << QStringList(6, QString());
    QTest::newRow("missing file") << QByteArray() << QStringList();
}

void TestLanguages::readLanguageFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    const QString path = m_env->filePath(QStringLiteral("pack.language"));
    if (!content.isNull())
        writeFiles(m_env->path(), {{"pack.language", content}});

    const std::unique_ptr<Language> language = LanguageManager::readLanguageFile(path);
    // Has to return here, since the checks below use the object.
    if (expected.isEmpty()) {
        QVERIFY(!language);
        return;
    }
    QVERIFY(language);
    QCOMPARE(language->getFileName(), QStringLiteral("pack.language"));
    // The order has to match the one noted at the "expected" column, as the lists are compared by
    // position.
    const QStringList actual{language->getFile(),   language->getId(),      language->getVersion(),
                             language->getAuthor(), language->getContact(), language->getDescription()};
    QCOMPARE(actual, expected);
}

void TestLanguages::qmFile_data()
{
    QTest::addColumn<QByteArray>("description"); // null: no description file
    QTest::addColumn<Files>("files");            // under the temporary folder
    QTest::addColumn<QStringList>("links");      // "link=target", both under the temporary folder
    QTest::addColumn<QString>("expected");       // "null", or a path under the pack folder

    // Two bytes are no translation, yet the row expects the path back: qmFileForLanguageFile
    // judges where the file lies, not what it holds. Loading a real one is left to
    // germanFixtureLoads.
    const Files qmInPacks{{"packs/Plemo_de.qm", "qm"}};
    // Real files lie at the places the bad names point to, so a "null" answer comes from the place
    // being refused and not from a missing file.
    const Files qmOutside{{"outside/Plemo_de.qm", "qm"}, {"Plemo_de.qm", "qm"}};
    QTest::newRow("translation present") << pack("Plemo_de.qm") << qmInPacks << QStringList() << "Plemo_de.qm";
    QTest::newRow("NULL in capitals") << pack("NULL") << qmInPacks << QStringList() << "null";
    QTest::newRow("translation missing") << pack("Plemo_de.qm") << Files() << QStringList() << "null";
    QTest::newRow("parent folder") << pack("../Plemo_de.qm") << qmOutside << QStringList() << "null";
    // The file exists below the pack folder, but a name with a folder in it is still not accepted.
    QTest::newRow("sub folder") << pack("sub/Plemo_de.qm") << Files{{"packs/sub/Plemo_de.qm", "qm"}} << QStringList()
                                << "null";
    // The "@" is replaced by the root path in qmFile, because the temporary folder is known only
    // at run time.
    QTest::newRow("absolute path") << pack("@/outside/Plemo_de.qm") << qmOutside << QStringList() << "null";
    // The name is harmless and the link lies in the pack folder; it is the target outside that
    // makes the answer "null".
    QTest::newRow("symlink leading outside")
        << pack("Plemo_de.qm") << qmOutside << QStringList{"packs/Plemo_de.qm=outside/Plemo_de.qm"} << "null";
    // The answer is the link's own path, not that of its target "de-1.qm".
    QTest::newRow("symlink inside the folder") << pack("Plemo_de.qm") << Files{{"packs/de-1.qm", "qm"}}
                                               << QStringList{"packs/Plemo_de.qm=packs/de-1.qm"} << "Plemo_de.qm";
    QTest::newRow("folder by that name") << pack("Plemo_de.qm") << Files{{"packs/Plemo_de.qm/", {}}} << QStringList()
                                         << "null";
    QTest::newRow("empty value") << pack("") << qmInPacks << QStringList() << "null";
    QTest::newRow("key missing") << QByteArray("[language]\nid=german\n") << qmInPacks << QStringList() << "null";
    QTest::newRow("empty description") << QByteArray("") << qmInPacks << QStringList() << "null";
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    QTest::newRow("description not INI") << QByteArray("\0\x01\x02[language\nfile", 16) << qmInPacks << QStringList()
                                         << "null";
    QTest::newRow("no description file") << QByteArray() << qmInPacks << QStringList() << "null";
}

void TestLanguages::qmFile()
{
    QFETCH(QByteArray, description);
    QFETCH(Files, files);
    QFETCH(QStringList, links);
    QFETCH(QString, expected);

    // One level above the pack folder, so that rows can place files next to it, outside the packs
    // but still within the temporary environment.
    const QString root = m_env->filePath(QStringLiteral("root"));
    const QString packs = root + QStringLiteral("/packs");
    // Needed even for rows without files: the links are created in this folder.
    QVERIFY(QDir().mkpath(packs));
    writeFiles(root, files);
    for (const QString &link : std::as_const(links)) {
        const QStringList parts = link.split(QLatin1Char('='));
        // QFile::link takes the target first and the link's name second, the reverse of the
        // "link=target" entries.
        QVERIFY(QFile::link(root + QLatin1Char('/') + parts.at(1), root + QLatin1Char('/') + parts.at(0)));
    }
    const QString path = packs + QStringLiteral("/german.language");
    // Written after the links; replace() acts on this row's own copy and changes only descriptions
    // that contain "@".
    if (!description.isNull())
        writeFiles(packs, {{"german.language", description.replace("@", root.toUtf8())}});

    // The rows give a name relative to the pack folder, but the method answers with the full path;
    // "null" is a word and stays as it is.
    if (expected != QLatin1String("null"))
        expected = packs + QLatin1Char('/') + expected;
    QCOMPARE(LanguageManager::qmFileForLanguageFile(path), expected);
}

void TestLanguages::shippedPacks()
{
    const QString folder = Platform::languagesFolder();
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + QStringLiteral("/languages"));

    // Only packs that cover the program ship: English alone, which needs no
    // translation file.
    LanguageManager manager;
    manager.loadLangFiles(folder);
    QCOMPARE(manager.getLanguagesCount(), 1);
    QCOMPARE(manager.getLanguage(0)->getFileName(), QStringLiteral("english_uk.language"));
    QCOMPARE(LanguageManager::qmFileForLanguageFile(folder + QStringLiteral("/english_uk.language")),
             QStringLiteral("null"));
    // Lists every file in the folder, not just packs, so a stray translation file would be noticed
    // as well.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"english_uk.language"});
    // The German and French locales have to end at English because no other pack is there.
    for (const char *locale : {"de_DE", "fr_FR", "en_US"})
        QCOMPARE(LanguageManager::defaultLanguageFileForFolder(folder, QLatin1String(locale)),
                 QStringLiteral("english_uk.language"));
}

void TestLanguages::germanLocaleGetsEnglish()
{
    // A default-constructed QLocale is a copy of the current default, so this keeps the state to
    // go back to.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failing QCOMPARE leaves the function at once; the guard puts the locale back on that path
    // too, which keeps it from leaking into later tests.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });

    QCOMPARE(LanguageManager::defaultLanguageFileForFolder(Platform::languagesFolder()),
             QStringLiteral("english_uk.language"));
    // A fresh account's setting.
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    // Goes through the settings rather than the manager: with nothing saved, the language comes
    // from the same choice by locale.
    QCOMPARE(options->getLanguageFile(false), QStringLiteral("english_uk.language"));
    // The locale does reach the choice: a folder with a German pack offers it.
    QCOMPARE(LanguageManager::defaultLanguageFileForFolder(QStringLiteral(POLLWICK_LANGUAGE_FIXTURES)),
             QStringLiteral("german.language"));
}

// Follows one pack the whole way: the description gives the path, QTranslator loads that file, and
// a known text comes out translated.
void TestLanguages::germanFixtureLoads()
{
    const QString folder = QStringLiteral(POLLWICK_LANGUAGE_FIXTURES);
    const QString qm = LanguageManager::qmFileForLanguageFile(folder + QStringLiteral("/german.language"));
    QCOMPARE(qm, folder + QStringLiteral("/Plemo_de.qm"));
    QTranslator translator;
    QVERIFY(translator.load(qm));
    // A translation is looked up by context and source text together, so both have to match the
    // entry in the fixture exactly.
    QCOMPARE(translator.translate("SecretStore", "Credential store unavailable"),
             QStringLiteral("Schl\u00fcsselbund nicht erreichbar"));
    QCOMPARE(LanguageManager::defaultLanguageFileForFolder(folder, QStringLiteral("de_DE")),
             QStringLiteral("german.language"));
    QCOMPARE(LanguageManager::defaultLanguageFileForFolder(folder, QStringLiteral("fr_FR")),
             QStringLiteral("english_uk.language"));
}

// No window is shown here, so a QCoreApplication is enough; shippedPacks needs one for
// applicationDirPath.
QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
