/*
 * Checks the in-memory rank records by themselves: keyword projects, keywords, engine results and
 * proxies, with SqlDb touched only through its static meta-object. A slot with a _data partner
 * runs once for each row that the partner adds and reads the row with QFETCH. Where a test lists
 * records, a local QObject is their parent, because the lists hold plain pointers and do not
 * delete what they point to. One TestEnvironment serves the whole class, and the two tests that
 * depend on the date put a TestClock in place for their own scope.
 */
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <QTest>

using WordHash = QMultiHash<QString, QString>;
// A type used as a data column must be known to Qt's meta-type system. The macro takes a single
// argument, so the comma in QMultiHash<QString, QString> has to stay hidden behind the alias.
Q_DECLARE_METATYPE(WordHash)

class TstRecords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these two once each, before the first and after the last test function, so
    // whatever one test leaves in the environment is still there for the next.
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { m_env.reset(); }

    void metaObjectIdentity_data();
    void metaObjectIdentity();
    void freshProfileHasOneEmptyGroup();
    void wordHash_data();
    void wordHash();
    void keywordListEdits();
    void engineResultListEdits();
    void engineIds_data();
    void engineIds();
    void freshEngineItem();
    void checkedBeforeToday_data();
    void checkedBeforeToday();
    void destroyingRecordsLeavesListedOnesAlive();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// otherClass names a real sibling class rather than a made-up one, so a refused cast proves that
// the types are kept apart and not merely that the name is unknown.
void TstRecords::metaObjectIdentity_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("otherClass");
    QTest::newRow("KeywordProject") << QByteArray("KeywordProject") << QByteArray("Keyword");
    QTest::newRow("Keyword") << QByteArray("Keyword") << QByteArray("KeywordProject");
    QTest::newRow("EngineItem") << QByteArray("EngineItem") << QByteArray("ProxyItem");
    QTest::newRow("ProxyItem") << QByteArray("ProxyItem") << QByteArray("EngineItem");
}

// Casts between records and the translation context of the database texts rely
// on each class carrying its own meta-object with nothing added.
void TstRecords::metaObjectIdentity()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, otherClass);

    std::unique_ptr<QObject> object;
    // Any name without a branch of its own ends up as a ProxyItem. A new row therefore needs a new
    // branch here, or the className comparison below fails.
    if (className == "KeywordProject")
        object = std::make_unique<KeywordProject>();
    else if (className == "Keyword")
        object = std::make_unique<Keyword>();
    else if (className == "EngineItem")
        object = std::make_unique<EngineItem>();
    else
        object = std::make_unique<ProxyItem>();

    const QMetaObject *meta = object->metaObject();
    QCOMPARE(QByteArray(meta->className()), className);
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);
    // Both counts include inherited members, so equality with QObject's means that the class
    // declares no signal, slot, invokable method or property of its own.
    QCOMPARE(meta->methodCount(), QObject::staticMetaObject.methodCount());
    QCOMPARE(meta->propertyCount(), QObject::staticMetaObject.propertyCount());
    // qt_metacast compares names exactly. For the Keyword row "Keyword" and the base name
    // "QObject" give the object itself, while "keyword", "KeywordProject" and a null name give
    // null.
    QCOMPARE(object->qt_metacast(className.constData()), static_cast<void *>(object.get()));
    QCOMPARE(object->qt_metacast("QObject"), static_cast<void *>(object.get()));
    QCOMPARE(object->qt_metacast(className.toLower().constData()), nullptr);
    QCOMPARE(object->qt_metacast(otherClass.constData()), nullptr);
    QCOMPARE(object->qt_metacast(nullptr), nullptr);

    // The static meta-object answers for SqlDb without an instance, so no database has to be
    // opened for this.
    QCOMPARE(QByteArray(SqlDb::staticMetaObject.className()), QByteArray("SqlDb"));
    QCOMPARE(SqlDb::staticMetaObject.methodCount(), QObject::staticMetaObject.methodCount());
}

// A project that nobody has filled lists one group whose name is empty, not an empty list, so a
// loop over its groups runs once. The isNull checks are stricter than isEmpty: URL and creation
// time must be unset, not just blank.
void TstRecords::freshProfileHasOneEmptyGroup()
{
    KeywordProject project;
    QCOMPARE(project.getGroups(), QStringList{QString()});
    QVERIFY(project.getWordHash().isEmpty());
    QVERIFY(project.getUrl().isNull());
    QVERIFY(project.getCreateTime().isNull());
    QCOMPARE(project.getKeywordCount(), 0);
}

// The groups column is an ordered list: a first word takes its place when it is first met, so
// "red" comes before "blue" in the first row although sorting would swap them.
void TstRecords::wordHash_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<WordHash>("hash");

    // A blank and a hyphen both end the first word, so "red shoes" and "red-hat" are filed under
    // the one key "red", each with its full name as the value.
    WordHash shared;
    shared.insert(QStringLiteral("red"), QStringLiteral("red shoes"));
    shared.insert(QStringLiteral("red"), QStringLiteral("red-hat"));
    shared.insert(QStringLiteral("blue"), QStringLiteral("blue"));
    QTest::newRow("first word shared by two keywords")
        << QStringList{QStringLiteral("red shoes"), QStringLiteral("red-hat"), QStringLiteral("blue")}
        << QStringList{QStringLiteral("red"), QStringLiteral("blue")} << shared;

    WordHash unicode;
    unicode.insert(QStringLiteral("café"), QStringLiteral("café noir"));
    unicode.insert(QStringLiteral("東京"), QStringLiteral("東京 ホテル"));
    unicode.insert(QStringLiteral("naïve"), QStringLiteral("naïve-test"));
    QTest::newRow("letters outside ASCII stay in their word")
        << QStringList{QStringLiteral("café noir"), QStringLiteral("東京 ホテル"), QStringLiteral("naïve-test")}
        << QStringList{QStringLiteral("café"), QStringLiteral("東京"), QStringLiteral("naïve")} << unicode;

    // Leading separators are skipped when the word is looked for but stay in the stored name: "
    // --red" is filed under "red" as "  --red". "+++" and the empty name have no word and add
    // neither a group nor an entry.
    WordHash separators;
    separators.insert(QStringLiteral("red"), QStringLiteral("  --red"));
    QTest::newRow("keyword without word characters adds nothing")
        << QStringList{QStringLiteral("+++"), QStringLiteral("  --red"), QString()}
        << QStringList{QStringLiteral("red")} << separators;
}

void TstRecords::wordHash()
{
    QFETCH(QStringList, keywords);
    QFETCH(QStringList, groups);
    QFETCH(WordHash, hash);

    KeywordProject project;
    QObject owner;
    for (const QString &name : keywords) {
        auto *keyword = new Keyword(&owner);
        keyword->setName(name);
        project.addKeyword(keyword);
    }
    // The hash and the groups are worked out by this call from the keywords added so far, so it
    // has to follow the loop.
    project.buildWordHash();
    QCOMPARE(project.getGroups(), groups);
    const WordHash built = project.getWordHash();
    // Only the expected keys are walked below. The equal total is what rules out an extra key or
    // entry in the built hash.
    QCOMPARE(built.size(), hash.size());
    for (const QString &key : hash.uniqueKeys()) {
        QStringList expected = hash.values(key);
        QStringList actual = built.values(key);
        // QMultiHash hands out the values of a key latest insertion first. Sorting both sides
        // keeps the insertion order out of the comparison.
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }
}

void TstRecords::keywordListEdits()
{
    QObject owner;
    const auto make = [&owner](const QString &name) {
        auto *keyword = new Keyword(&owner);
        keyword->setName(name);
        return keyword;
    };
    // Two separate keywords are named "b" and one "B", so removal by pointer, by name and by index
    // each give a different result.
    Keyword *a = make(QStringLiteral("a"));
    Keyword *b = make(QStringLiteral("b"));
    Keyword *upperB = make(QStringLiteral("B"));
    Keyword *b2 = make(QStringLiteral("b"));

    KeywordProject project;
    // The same pointer may be listed twice: a stands at index 0 and at index 3, and the list keeps
    // all five entries.
    project.setKeywords({a, b, upperB, a, b2});
    // Valid indexes are 0 to 4 here. One below and one past the end are ignored and leave the list
    // as it is.
    project.removeKeywordAt(-1);
    project.removeKeywordAt(5);
    QCOMPARE(project.getKeywords().size(), 5);

    // Each pointer passed in takes out one occurrence, the first: a goes from index 0, and the
    // later a stays.
    project.removeKeywords({a});
    QCOMPARE(project.getKeywords(), (QList<Keyword *>{b, upperB, a, b2}));

    // Removal by name takes out both keywords named "b", but the comparison minds letter case, so
    // "B" stays.
    project.removeKeywordByName(QStringLiteral("b"));
    QCOMPARE(project.getKeywords(), (QList<Keyword *>{upperB, a}));
    QCOMPARE(project.getKeywordNames(), (QStringList{QStringLiteral("B"), QStringLiteral("a")}));

    project.removeKeywordAt(0);
    QCOMPARE(project.getKeywords(), QList<Keyword *>{a});
    // An empty list does empty a project, unlike Keyword::setEngineItems, which ignores one.
    project.setKeywords({});
    QVERIFY(project.getKeywords().isEmpty());
}

void TstRecords::engineResultListEdits()
{
    QObject owner;
    auto *first = new EngineItem(&owner);
    auto *second = new EngineItem(&owner);
    Keyword keyword;

    keyword.setEngineItems({first, second});
    // An empty list is ignored and the two earlier items stay. A caller that wants none left has
    // to use clearEngineItems.
    keyword.setEngineItems({});
    QCOMPARE(keyword.getEngineItems(), (QList<EngineItem *>{first, second}));

    // An item that is already listed is not added again, so the single removal that follows is
    // enough to be rid of it.
    keyword.addEngineItem(first);
    QCOMPARE(keyword.getEngineItems().size(), 2);
    keyword.removeEngineItem(first);
    QCOMPARE(keyword.getEngineItems(), QList<EngineItem *>{second});

    keyword.clearEngineItems();
    QVERIFY(keyword.getEngineItems().isEmpty());
}

void TstRecords::engineIds_data()
{
    QTest::addColumn<QStringList>("results"); // engine name "|" area
    QTest::addColumn<QStringList>("ids");

    // The engine decides first and the list order only within an engine: Yahoo is first in the
    // list but last in the ids, while Germany stays ahead of USA under Google.
    QTest::newRow("grouped by engine, list order inside")
        << QStringList{QStringLiteral("Yahoo|Canada_French"), QStringLiteral("Google|Germany_German"),
                       QStringLiteral("Google|USA_English")}
        << QStringList{QStringLiteral("Google_Germany_German"), QStringLiteral("Google_USA_English"),
                       QStringLiteral("Yahoo_Canada_French")};
    // The input is the exact reverse of the expected order, so neither list order nor sorting by
    // name could pass.
    QTest::newRow("the five engines in fixed order")
        << QStringList{QStringLiteral("AOL|USA_English"), QStringLiteral("Ask|USA_English"),
                       QStringLiteral("Bing|USA_English"), QStringLiteral("Yahoo|USA_English"),
                       QStringLiteral("Google|USA_English")}
        << QStringList{QStringLiteral("Google_USA_English"), QStringLiteral("Yahoo_USA_English"),
                       QStringLiteral("Bing_USA_English"), QStringLiteral("Ask_USA_English"),
                       QStringLiteral("AOL_USA_English")};
    QTest::newRow("empty area is the default market")
        << QStringList{QStringLiteral("Bing|")} << QStringList{QStringLiteral("Bing_USA_English")};
    // Engine names are matched with their letter case, so "google" is dropped just like an engine
    // that is not known at all.
    QTest::newRow("unknown or lower-case engine dropped")
        << QStringList{QStringLiteral("google|USA_English"), QStringLiteral("Baidu|China_Chinese")} << QStringList{};
    // Two items with the same engine and area give the same id twice; the ids are not made unique.
    QTest::newRow("repeats kept") << QStringList{QStringLiteral("Ask|UK_English"), QStringLiteral("Ask|UK_English")}
                                  << QStringList{QStringLiteral("Ask_UK_English"), QStringLiteral("Ask_UK_English")};
}

void TstRecords::engineIds()
{
    QFETCH(QStringList, results);
    QFETCH(QStringList, ids);

    QObject owner;
    Keyword keyword;
    for (const QString &result : results) {
        auto *item = new EngineItem(&owner);
        // "Bing|" splits into the engine "Bing" and an empty area, which is how the default market
        // row reaches getEngineIds.
        item->engineName = result.section(QLatin1Char('|'), 0, 0);
        item->language = result.section(QLatin1Char('|'), 1);
        keyword.addEngineItem(item);
    }
    QCOMPARE(keyword.getEngineIds(), ids);
}

void TstRecords::freshEngineItem()
{
    // The clock must be in place before the item is made, because the constructor stamps both
    // times from it.
    TestClock clock(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    const EngineItem item;
    QCOMPARE(item.lupTime, QStringLiteral("2024-03-31 23:59:59"));
    QCOMPARE(item.nupTime, QStringLiteral("2024-03-31 23:59:59"));
    // Null and empty are kept apart: these six texts start as null, whereas pageHtml and note
    // start as empty but not null.
    for (const QString *text :
         {&item.lupUrl, &item.nupUrl, &item.language, &item.engineName, &item.keyword, &item.profileUrl})
        QVERIFY(text->isNull());
    QVERIFY(!item.pageHtml.isNull() && item.pageHtml.isEmpty());
    QVERIFY(!item.note.isNull() && item.note.isEmpty());
    QCOMPARE(item.lupRank, 0);
    QCOMPARE(item.nupRank, 0);
    QCOMPARE(item.profileIndex + item.keywordIndex + item.engineIndex, 0);
    QVERIFY(item.competitorResults.isEmpty());
}

void TstRecords::checkedBeforeToday_data()
{
    QTest::addColumn<QString>("nupTime");
    QTest::addColumn<bool>("before");
    // Today is 2024-03-31; a time that does not read as one counts as before.
    QTest::newRow("earlier day") << "2024-03-30 23:59:59" << true;
    QTest::newRow("earlier year") << "2023-12-31 10:00:00" << true;
    QTest::newRow("earlier, no such date") << "2024-02-30 10:00:00" << true;
    QTest::newRow("today at midnight") << "2024-03-31 00:00:00" << false;
    // Only the date decides. The clock in the test stands at 12:00, and a time later the same day
    // is still not before today.
    QTest::newRow("today, later than now") << "2024-03-31 23:59:59" << false;
    // Hour 24 does not exist, so the text cannot be read as a time and counts as before, although
    // its date part is today's. Second 60 and April 31 fall under the same rule.
    QTest::newRow("today, no such hour") << "2024-03-31 24:00:00" << true;
    QTest::newRow("today, no such second") << "2024-03-31 10:00:60" << true;
    QTest::newRow("later day") << "2024-04-01 08:00:00" << false;
    QTest::newRow("later, no such date") << "2024-04-31 08:00:00" << true;
    // The reading is strict: a missing leading zero, a blank in front or a missing time of day is
    // enough to make the text unreadable.
    QTest::newRow("one-digit month") << "2024-3-31 08:00:00" << true;
    QTest::newRow("space before") << " 2024-03-31 08:00:00" << true;
    QTest::newRow("date alone") << "2024-03-31" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("words") << "yesterday" << true;
}

void TstRecords::checkedBeforeToday()
{
    QFETCH(QString, nupTime);
    QFETCH(bool, before);
    TestClock clock(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    EngineItem item(nupTime, nullptr);
    // rollOver carries nupRank into lupRank only for an item checked before today, so 4 arrives
    // there. For one checked today or later lupRank keeps its initial 0.
    item.nupRank = 4;
    QCOMPARE(item.checkedBeforeToday(), before);
    item.rollOver();
    QCOMPARE(item.lupRank, before ? 4 : 0);
}

// Lists never own: a profile or keyword going away must not take records that
// other parts (a running check, another load) still hold.
void TstRecords::destroyingRecordsLeavesListedOnesAlive()
{
    QObject owner;
    auto *keyword = new Keyword(&owner);
    auto *item = new EngineItem(&owner);
    keyword->addEngineItem(item);
    // A QPointer becomes null by itself when its object is destroyed, so the checks below can ask
    // whether a record survived without touching freed memory.
    QPointer<Keyword> keywordAlive(keyword);
    QPointer<EngineItem> itemAlive(item);

    auto *project = new KeywordProject();
    project->addKeyword(keyword);
    project->buildWordHash();
    delete project;
    QVERIFY(keywordAlive);
    // The parent is compared too, because a list that took the keyword over as its child would
    // also delete it later.
    QCOMPARE(keyword->parent(), &owner);

    // Deleting a child by hand removes it from its parent's children, so owner does not delete the
    // keyword a second time at the end.
    delete keyword;
    QVERIFY(itemAlive);
    QCOMPARE(item->parent(), &owner);
}

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
