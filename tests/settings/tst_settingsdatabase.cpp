/*
 * Drives a key/value settings store kept in an SQLite file through opening, grouping, reading,
 * writing, removal and failure. Most tests open a store in one folder of a fresh temporary
 * environment, act on it, then check the outcome both through the store's own calls and by reading
 * the table directly with SQLite. Where a value must come from the table and not from the store's
 * memory, a first store ends with its scope before a second one opens the same folder. The last
 * two tests cover a file that cannot be used at all and a connection that turns read-only midway,
 * where the store goes on serving values from memory.
 */
#include "settings/SettingsDatabase.h"
#include "support/DbSeams.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using Core::SettingsDatabase;

class TestSettingsDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function and each of its data rows,
    // so no row sees a file that another one left behind.
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row and picks up its columns with QFETCH. The column names and types must match on both
    // sides.
    void createsFolderAndEmptyTable_data();
    void createsFolderAndEmptyTable();
    void fullKey_data();
    void fullKey();
    void readsBackInNewStore();
    void rewriteKeepsOneRow();
    void firstDefaultIsCached();
    void invalidDefaultAsksTableAgain();
    void keysAreCaseSensitive();
    void groupStack();
    void childKeys_data();
    void childKeys();
    void removeTakesKeyAndChildrenOnly_data();
    void removeTakesKeyAndChildrenOnly();
    void inMemoryWhenFileUnusable_data();
    void inMemoryWhenFileUnusable();
    void writesFailOnReadOnlyConnection();

private:
    // Only a path: nothing here creates the folder. The store is expected to do so when it opens,
    // and the junk-file case makes it by hand.
    QString folder() const { return m_env->filePath(QStringLiteral("store")); }
    QString file() const { return folder() + QStringLiteral("/settings.db"); }
    // key -> value of every row of the file's table.
    static QMap<QString, QVariant> rows(const QString &file);
    // Writes the keys with values derived from them, each its own row.
    static void fill(SettingsDatabase &store, const QStringList &keys);

    // Set only between init() and cleanup(); folder() and file() dereference it and must not be
    // called outside a running test.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestSettingsDatabase::init()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestSettingsDatabase::cleanup()
{
    m_env.reset();
}

// Reads the table past the store, so it shows what really reached the file. The map sorts by key
// and merges equal keys, so a check on the number of rows has to use SqliteFile::select() instead,
// as rewriteKeepsOneRow() does.
QMap<QString, QVariant> TestSettingsDatabase::rows(const QString &file)
{
    QMap<QString, QVariant> result;
    const auto selected = SqliteFile::select(file, QStringLiteral("SELECT key, value FROM settings"));
    for (const QVariantList &row : selected)
        result.insert(row.at(0).toString(), row.at(1));
    return result;
}

// The key "a/x" gets the value "value of a/x". A failing QVERIFY returns from this helper only;
// the calling test is marked as failed but runs on.
void TestSettingsDatabase::fill(SettingsDatabase &store, const QStringList &keys)
{
    for (const QString &key : keys)
        QVERIFY(store.setValue(key, QString(QStringLiteral("value of ") + key)));
}

void TestSettingsDatabase::createsFolderAndEmptyTable_data()
{
    QTest::addColumn<QString>("subFolder");
    QTest::addColumn<QString>("expectedFile");

    // Neither "a" nor "a/b" exists yet, so the store has to make the whole chain of folders.
    QTest::newRow("missing parents") << "a/b/c"
                                     << "a/b/c/settings.db";
    // The file path must hold a single slash between folder and file name.
    QTest::newRow("folder ending in slash") << "a/"
                                            << "a/settings.db";
}

void TestSettingsDatabase::createsFolderAndEmptyTable()
{
    QFETCH(QString, subFolder);
    QFETCH(QString, expectedFile);

    SettingsDatabase store(m_env->filePath(subFolder), QStringLiteral("settings"));
    QVERIFY(store.isOpen());
    QCOMPARE(store.filePath(), m_env->filePath(expectedFile));
    QVERIFY(QFileInfo(store.filePath()).isFile());
    QVERIFY(!store.count());
    QCOMPARE(store.dataFilePath(), QString());

    // Comparing the whole list proves two things at once: the table exists as soon as the store is
    // open, and no other table was made beside it.
    const auto table =
        SqliteFile::select(store.filePath(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QCOMPARE(table, QList<QVariantList>({{QStringLiteral("settings")}}));
}

void TestSettingsDatabase::fullKey_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("group and key") << QStringList{"configuration"} << "resultDepth"
                                   << "configuration/resultDepth";
    QTest::newRow("no group") << QStringList() << "resultDepth"
                              << "resultDepth";
    QTest::newRow("nested groups") << QStringList{"a", "b"} << "c"
                                   << "a/b/c";
    // An empty key inside a group stands for the group itself, without a slash at the end:
    // "configuration", not "configuration/".
    QTest::newRow("group, empty key") << QStringList{"configuration"} << ""
                                      << "configuration";
    // The empty string is a key like others here: it is stored as a row and found again.
    QTest::newRow("no group, empty key") << QStringList() << ""
                                         << "";
}

void TestSettingsDatabase::fullKey()
{
    QFETCH(QStringList, groups);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    {
        SettingsDatabase store(folder(), QStringLiteral("settings"));
        for (const QString &group : std::as_const(groups))
            store.beginGroup(group);
        QCOMPARE(store.group(), groups.join(QLatin1Char('/')));
        QVERIFY(store.setValue(key, 7));
        QVERIFY(store.contains(key));
        // Closes as many groups as were opened, so that the next lookup starts at the root and
        // must find the row under its full key.
        for (int i = 0; i < groups.size(); ++i)
            store.endGroup();
        QVERIFY(store.contains(expected));
    }
    // Read after the store is gone. One row under the full key shows that the group was joined
    // into the key before writing: "a", "b" and "c" give "a/b/c".
    const auto stored = rows(file());
    QCOMPARE(stored.keys(), QStringList{expected});
    QCOMPARE(stored.value(expected).toInt(), 7);
}

void TestSettingsDatabase::readsBackInNewStore()
{
    {
        SettingsDatabase store(folder(), QStringLiteral("settings"));
        store.beginGroup(QStringLiteral("configuration"));
        QVERIFY(store.setValue(QStringLiteral("resultDepth"), 50));
        store.endGroup();
        QVERIFY(store.count());
    }

    SettingsDatabase store(folder(), QStringLiteral("settings"));
    // Keys stored at open are known before any read.
    QVERIFY(store.contains(QStringLiteral("configuration/resultDepth")));
    QVERIFY(store.count());
    // The default, 100, differs from the stored 50, so 50 can only have come from the table.
    QCOMPARE(store.value(QStringLiteral("configuration/resultDepth"), 100).toInt(), 50);
    store.beginGroup(QStringLiteral("configuration"));
    QCOMPARE(store.value(QStringLiteral("resultDepth"), 100).toInt(), 50);
}

void TestSettingsDatabase::rewriteKeepsOneRow()
{
    SettingsDatabase store(folder(), QStringLiteral("settings"));
    QVERIFY(store.setValue(QStringLiteral("configuration/resultDepth"), 50));
    QVERIFY(store.setValue(QStringLiteral("configuration/resultDepth"), 30));

    // Selected directly, because rows() would merge two rows of the same key and hide a duplicate.
    const auto stored = SqliteFile::select(file(), QStringLiteral("SELECT key, value FROM settings"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).at(1).toInt(), 30);
}

void TestSettingsDatabase::firstDefaultIsCached()
{
    SettingsDatabase store(folder(), QStringLiteral("settings"));
    const QString key = QStringLiteral("configuration/missing");

    QCOMPARE(store.value(key, 7).toInt(), 7);
    // The first read's default stands for the key from now on.
    QCOMPARE(store.value(key, 9).toInt(), 7);
    // contains() answers for cached defaults too, so true does not mean that the table has a row.
    // The next check shows that reading wrote nothing.
    QVERIFY(store.contains(key));
    QVERIFY(rows(file()).isEmpty());
}

void TestSettingsDatabase::invalidDefaultAsksTableAgain()
{
    SettingsDatabase store(folder(), QStringLiteral("settings"));
    const QString key = QStringLiteral("configuration/late");

    // Without a default the read gives an invalid QVariant, which must not be remembered the way a
    // valid default is in firstDefaultIsCached().
    QVERIFY(!store.value(key).isValid());
    // A row that appears afterwards is found: nothing was cached for the key.
    QVERIFY(SqliteFile::exec(file(), QStringLiteral("INSERT INTO settings VALUES (?, ?)"), {key, 5}));
    QCOMPARE(store.value(key).toInt(), 5);
}

void TestSettingsDatabase::keysAreCaseSensitive()
{
    {
        SettingsDatabase store(folder(), QStringLiteral("settings"));
        QVERIFY(store.setValue(QStringLiteral("configuration/DataFilePath"), QStringLiteral("/wrong/case.db")));
        // The stored key differs from the one dataFilePath() looks up only in its capital D, so
        // the path must still be empty.
        QCOMPARE(store.dataFilePath(), QString());
        QVERIFY(store.setValue(QStringLiteral("configuration/dataFilePath"), QStringLiteral("/srv/data.db")));
    }

    // The second store has only the table to go by, so the distinction of case is checked for
    // stored rows as well as for the first store's memory.
    SettingsDatabase store(folder(), QStringLiteral("settings"));
    QCOMPARE(store.dataFilePath(), QStringLiteral("/srv/data.db"));
    QCOMPARE(store.value(QStringLiteral("configuration/datafilepath"), QStringLiteral("none")).toString(),
             QStringLiteral("none"));
    QCOMPARE(store.value(QStringLiteral("configuration/DataFilePath")).toString(), QStringLiteral("/wrong/case.db"));
}

void TestSettingsDatabase::groupStack()
{
    SettingsDatabase store(folder(), QStringLiteral("settings"));
    // Closing a group when none is open does nothing; the surplus endGroup() further down checks
    // the same after real groups.
    store.endGroup();
    QCOMPARE(store.group(), QString());

    store.beginGroup(QStringLiteral("a"));
    store.beginGroup(QStringLiteral("b"));
    QCOMPARE(store.group(), QStringLiteral("a/b"));
    store.endGroup();
    QCOMPARE(store.group(), QStringLiteral("a"));
    store.endGroup();
    store.endGroup();
    QCOMPARE(store.group(), QString());
}

void TestSettingsDatabase::childKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    // "g/b/c" lies two levels below "g" and "gx" merely starts with the same letter, so for the
    // group "g" only "g/a" counts and is returned as "a", without its prefix.
    const QStringList grouped{"g/a", "g/b/c", "gx", "h"};
    QTest::newRow("group g") << grouped << "g" << QStringList{"a"};
    QTest::newRow("nested group g/b") << grouped << "g/b" << QStringList{"c"};
    QTest::newRow("no group") << QStringList{"a", "b/c"} << "" << QStringList{"a"};
    QTest::newRow("group without keys") << grouped << "x" << QStringList();
}

void TestSettingsDatabase::childKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, group);
    QFETCH(QStringList, expected);

    {
        SettingsDatabase store(folder(), QStringLiteral("settings"));
        fill(store, keys);
    }
    // A new store knows the keys from the table alone.
    SettingsDatabase store(folder(), QStringLiteral("settings"));
    // An empty group in the data row means that no group is opened at all; childKeys() then lists
    // the keys without a slash.
    if (!group.isEmpty())
        store.beginGroup(group);
    QCOMPARE(store.childKeys(), expected);
}

void TestSettingsDatabase::removeTakesKeyAndChildrenOnly_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("longer key is no child") << QStringList{"a", "a/x", "ab"} << "a" << QStringList{"ab"};
    // In an SQL LIKE pattern "_" matches any one character, so an unescaped "a_b/%" would also
    // take "axb/y".
    QTest::newRow("underscore is no wildcard")
        << QStringList{"a_b", "a_b/x", "axb", "axb/y"} << "a_b" << QStringList{"axb", "axb/y"};
    // "%" matches any run of characters, so an unescaped "50%/%" would also take "50/x" and
    // "50x/y".
    QTest::newRow("percent is no wildcard")
        << QStringList{"50%", "50%/x", "50/x", "50x/y"} << "50%" << QStringList{"50/x", "50x/y"};
    // SQLite's LIKE ignores the case of ASCII letters by default, so "a/b/%" would also take
    // "A/B/c".
    QTest::newRow("letter case counts") << QStringList{"a/b", "a/b/c", "A/B/c", "A/b"} << "a/b"
                                        << QStringList{"A/B/c", "A/b"};
}

void TestSettingsDatabase::removeTakesKeyAndChildrenOnly()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, removed);
    QFETCH(QStringList, kept);

    SettingsDatabase store(folder(), QStringLiteral("settings"));
    fill(store, keys);
    QVERIFY(store.remove(removed));

    // Gathers the survivors in the order of the keys column, so the kept column must list them in
    // that same order. That is why kept is sorted only after this comparison.
    QStringList cached;
    for (const QString &key : std::as_const(keys)) {
        if (store.contains(key))
            cached.append(key);
    }
    QCOMPARE(cached, kept);
    // The store is still open at this point, so the removal must already have reached the file.
    QStringList stored = rows(file()).keys();
    stored.sort();
    kept.sort();
    QCOMPARE(stored, kept);
}

void TestSettingsDatabase::inMemoryWhenFileUnusable_data()
{
    QTest::addColumn<bool>("junkFile");

    QTest::newRow("folder under a regular file") << false;
    QTest::newRow("file is not SQLite") << true;
}

void TestSettingsDatabase::inMemoryWhenFileUnusable()
{
    QFETCH(bool, junkFile);

    QString storeFolder;
    QString watched; // the file that must stay as it was
    QByteArray before;
    if (junkFile) {
        storeFolder = folder();
        watched = file();
        // The length is given because the data is not plain text: 47 characters with the line
        // feed, three further bytes and the literal's closing zero make 51.
        before = QByteArray("This is a settings file of some other program.\n\x01\x02\xff", 51);
        QVERIFY(QDir().mkpath(storeFolder));
        // The file is closed at the end of this block, which flushes the bytes before the store
        // looks at them.
        QFile junk(watched);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(before);
    } else {
        storeFolder = QFileInfo(DbSeams::pathUnderRegularFile(m_env->path(), QStringLiteral("x"))).path();
        watched = m_env->filePath(QStringLiteral("not-a-folder"));
        QFile blocker(watched);
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        before = blocker.readAll();
    }
    // The names beside the watched file are recorded too, so a renamed, added or deleted neighbour
    // would be noticed as well as changed contents.
    const QStringList filesBefore = QDir(QFileInfo(watched).path()).entryList(QDir::Files);

    // Has to stand before the store is constructed, since opening is what warns. The test also
    // fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to open settings database at")));
    {
        SettingsDatabase store(storeFolder, QStringLiteral("settings"));
        QVERIFY(!store.isOpen());
        QVERIFY(!store.count());
        QCOMPARE(store.dataFilePath(), QString());

        // Written values last as long as the store.
        QVERIFY(!store.setValue(QStringLiteral("configuration/resultDepth"), 50));
        // setValue() returned false because nothing was saved, yet the value is readable for the
        // life of this store.
        QCOMPARE(store.value(QStringLiteral("configuration/resultDepth"), 100).toInt(), 50);
        QVERIFY(store.contains(QStringLiteral("configuration/resultDepth")));
        // A key never written gives the default and stays unknown.
        QCOMPARE(store.value(QStringLiteral("configuration/other"), 3).toInt(), 3);
        // This differs from an open store, which caches the first valid default and then reports
        // the key as contained.
        QVERIFY(!store.contains(QStringLiteral("configuration/other")));
    }

    // Checked after the store's scope has ended, so closing it is covered along with opening and
    // writing.
    QFile after(watched);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QCOMPARE(QDir(QFileInfo(watched).path()).entryList(QDir::Files), filesBefore);
}

void TestSettingsDatabase::writesFailOnReadOnlyConnection()
{
    const QString key = QStringLiteral("configuration/resultDepth");
    {
        SettingsDatabase store(folder(), QStringLiteral("settings"));
        // These rows must be written before the connection turns read-only; they are what the
        // refused removal has to leave in place.
        fill(store, {QStringLiteral("a"), QStringLiteral("a/b")});
        QVERIFY(store.setValue(key, 50));
        QVERIFY(DbSeams::makeReadOnly(store.database()));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("write failed")));
        // From here memory and table differ: the store answers 60 while the row still holds 50, as
        // the check of the file at the end shows.
        QVERIFY(!store.setValue(key, 60));
        // The process keeps the value it was given.
        QCOMPARE(store.value(key).toInt(), 60);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("removal failed")));
        QVERIFY(!store.remove(QStringLiteral("a")));
    }

    const auto stored = rows(file());
    QCOMPARE(stored.value(key).toInt(), 50);
    QVERIFY(stored.contains(QStringLiteral("a")));
    QVERIFY(stored.contains(QStringLiteral("a/b")));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsDatabase)
#include "tst_settingsdatabase.moc"
