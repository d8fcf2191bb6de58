// The proxy dialogs on a real rank database: adding one proxy, the proxy list
// with its import and removals, and the proxy areas of the profiles' engines.

#include "catalogue/EngineCatalogue.h"
#include "dialogs/DialogAddProxy.h"
#include "dialogs/DialogProxyManage.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/ProxyAssignmentKey.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "settings/TextFileDecoder.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/FormChild.h"
#include "support/ModalBoxAnswerer.h"
#include "support/OpenFileAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/SecretServiceProbe.h"
#include "support/StoredProxyPasswords.h"
#include "support/WidgetTexts.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUuid>

#include <memory>

namespace {

// The text an engine row shows in its area column when no proxy holds its key.
const QString kNoArea = QStringLiteral("No Proxy Area Assigned");

// A modal dialog or box opened by the button runs inside click(), which returns after it is
// closed. Whatever is to answer it must therefore exist before this call.
void click(const QWidget &dialog, const char *button)
{
    formChild<QPushButton>(dialog, button)->click();
}

// Every cell of every row as "a|b|c", in the order shown.
QStringList rowsOf(const QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells.append(tree->topLevelItem(i)->text(c));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace

// Each test plants proxies, opens a dialog, works its widgets by object name and then compares
// three things: the stored rows, the stored passwords and what the widgets show. Message boxes,
// file choosers and nested dialogs are answered by helper objects that live for the length of the
// test. Profiles are built in memory by profile(), while the tests that work on every profile also
// need rows in the projects table.
class TestProxyDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Add New Proxy
    void addRefusesAnEmptyAddress_data();
    void addRefusesAnEmptyAddress();
    void addReturnsTrimmedValues_data();
    void addReturnsTrimmedValues();
    void portRunsFrom1To65535();
    void countriesInCharacterCodeOrder();

    // Customized Proxy List
    void listShowsOnlyTheUsersOwnProxiesMasked();
    void addingStoresTheUsersOwnProxy();
    void importReadsTheFile_data();
    void importReadsTheFile();
    void importAsksForTheFileWithHelp();
    void importThatCannotBeStoredStoresNothing();
    void importRefusesAFileOverTheCap();
    void removalsAskFirst_data();
    void removalsAskFirst();
    void removeSelectedDeletesThoseAddressesAndPorts();
    void removeAllKeepsOtherMethods();
    void statusCheckRowStaysHidden();
    void closeAcceptsEscapeRejects();

    // Set Proxy Area
    void engineRowsComeFromTheFirstKeyword();
    void eachFillReadsTheProxiesOnceAndFreesThem();
    void setKeepsOneAreaPerKey();
    void resetRemovesEveryCopy();
    void areaOperationsRefuse();
    void setForAllProfilesUsesTheirEntryLists();
    void resetAllClearsFreeProxiesToo();
    void anyProfileUrlKeepsItsArea_data();
    void anyProfileUrlKeepsItsArea();
    void proxiesWithoutCountryFormAnArea();
    void writesThatFailChangeNothing_data();
    void writesThatFailChangeNothing();

    void renderBothTabs();
    void passwordsNeverInClearWithTheSystemKeychain();

private:
    SqlDb *db() const { return m_db->db(); }
    // The defaults describe a proxy the user added and that works, which is the kind the
    // customized list shows. A test spells out the method or the status just where it wants
    // another kind.
    bool addProxy(const QString &address, int port, const QString &country, const QString &engines = QString(),
                  const QString &method = QStringLiteral("Customize"), const QString &status = QStringLiteral("OK"),
                  const QString &username = QString(), const QString &password = QString());
    // "address|port|country|username|type|status|method" of every stored proxy, by id.
    QStringList storedProxies() const;
    // The raw text of the column: keys of the form "profile URL#entry", joined by commas.
    QString enginesOf(const QString &address, int port) const;
    // The statements' changes on the database's connection so far.
    qint64 changes() const;
    // Gives an empty string both for a proxy stored without a password and for one that has no
    // secret at all. Use hasPassword() where that difference matters.
    QString passwordOf(const QString &address, int port)
    {
        return StoredProxyPasswords::held(m_db->env().secrets()).value(name(address, port));
    }
    bool hasPassword(const QString &address, int port)
    {
        return StoredProxyPasswords::held(m_db->env().secrets()).contains(name(address, port));
    }
    static QString name(const QString &address, int port) { return StoredProxyPasswords::name(address, port); }
    // A profile in memory whose keywords have results on these entries.
    KeywordProject *profile(const QString &url, const QList<QStringList> &keywordEntries);
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // Selects the engine row of the entry and the area.
    static void choose(const DialogProxyManage &dialog, const QString &entry, const QString &area = QString());
    static QString areaOfRow(const DialogProxyManage &dialog, const QString &entry);

    std::unique_ptr<RankDbFixture> m_db;
    // The QObject that every project made by profile() gets as its parent. Profiles are not
    // deleted one by one; they last until cleanup, which is longer than the dialogs that point to
    // them.
    std::unique_ptr<QObject> m_owner;
};

void TestProxyDialogs::init()
{
    // Qt prints this warning when a slot named on_widget_signal finds no widget of that name.
    // Turning it into a failure catches a renamed widget or slot whose button would otherwise
    // silently do nothing. Qt Test drops the pattern after each test function, so it is set anew
    // here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    m_db = std::make_unique<RankDbFixture>();
    m_owner = std::make_unique<QObject>();
}

void TestProxyDialogs::cleanup()
{
    // The reverse of the order in init: the profiles go first, then the database.
    m_owner.reset();
    m_db.reset();
}

bool TestProxyDialogs::addProxy(const QString &address, int port, const QString &country, const QString &engines,
                                const QString &method, const QString &status, const QString &username,
                                const QString &password)
{
    // SqlDb::addProxy() takes no engine keys, so a second statement writes them into the column as
    // given. That lets tests plant any text, such as duplicate keys or keys of unknown profiles.
    // The row is found by address and port, the pair that identifies a proxy, and it is not
    // touched if the insert failed.
    return db()->addProxy(address, port, country, QStringLiteral("HTTP"), status, username, password, method) &&
           m_db->exec(QStringLiteral("UPDATE proxy SET engines=? WHERE address=? AND port=?"),
                      {engines, address, port});
}

// Leaves out the engine keys and the password column; enginesOf() and passwordOf() cover those.
// The order by id is the order of insertion, which differs from the order the dialog shows.
QStringList TestProxyDialogs::storedProxies() const
{
    QStringList proxies;
    for (const QVariantList &row :
         m_db->rows(QStringLiteral("SELECT address, port, country, username, type, status, method FROM proxy "
                                   "ORDER BY id"))) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells.append(cell.toString());
        proxies.append(cells.join(QLatin1Char('|')));
    }
    return proxies;
}

QString TestProxyDialogs::enginesOf(const QString &address, int port) const
{
    // A NULL column and an empty text both compare equal to QString(), so the checks for "no keys"
    // accept either.
    return m_db->value(QStringLiteral("SELECT engines FROM proxy WHERE address=? AND port=?"), {address, port})
        .toString();
}

qint64 TestProxyDialogs::changes() const
{
    // SQLite counts every row inserted, updated or deleted on this connection since it was opened,
    // even when an update writes the value already there. Two equal readings therefore prove that
    // nothing was written between them, and a difference of 1 means that one row was.
    return m_db->value(QStringLiteral("SELECT total_changes()")).toLongLong();
}

// Builds one keyword for each inner list, and one result item for each entry in it. Parents run
// from m_owner to project, keyword and item, so resetting m_owner in cleanup releases the whole
// tree. An empty outer list makes a profile without keywords.
KeywordProject *TestProxyDialogs::profile(const QString &url, const QList<QStringList> &keywordEntries)
{
    auto *project = new KeywordProject(m_owner.get());
    project->setUrl(url);
    QList<Keyword *> keywords;
    for (const QStringList &entries : keywordEntries) {
        auto *keyword = new Keyword(project);
        keyword->setName(QStringLiteral("keyword %1").arg(keywords.size()));
        QList<EngineItem *> items;
        for (const QString &entry : entries) {
            auto *item = new EngineItem(keyword);
            // The entry is cut at its first underscore and the rest is kept whole: "Bing_United
            // Kingdom_English" becomes the engine "Bing" and the language "United
            // Kingdom_English".
            item->engineName = entry.section(QLatin1Char('_'), 0, 0);
            item->language = entry.section(QLatin1Char('_'), 1);
            items.append(item);
        }
        keyword->setEngineItems(items);
        keywords.append(keyword);
    }
    project->setKeywords(keywords);
    return project;
}

QString TestProxyDialogs::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_db->env().filePath(name);
    QFile file(path);
    // Ends the whole program, since a test run on a missing or short file would report misleading
    // results. On success the local QFile closes as it goes out of scope, so the bytes are on disk
    // before a dialog opens the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestProxyDialogs::choose(const DialogProxyManage &dialog, const QString &entry, const QString &area)
{
    // Rows are matched by the full entry kept in the item's user data, since the visible text has
    // another form, such as "Google(USA_English)". An entry that matches no row, for example an
    // empty one, leaves the current row as it was.
    auto *tree = formChild<QTreeWidget>(dialog, "treeWidgetEngines");
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == entry)
            tree->setCurrentItem(tree->topLevelItem(i));
    }
    // Tests for null and not for empty: without the argument the area list stays where it is,
    // while an empty but non-null string could still name the area of proxies without a country.
    if (!area.isNull()) {
        auto *areas = formChild<QComboBox>(dialog, "comboBoxProxyAreaList");
        areas->setCurrentIndex(areas->findText(area, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

QString TestProxyDialogs::areaOfRow(const DialogProxyManage &dialog, const QString &entry)
{
    const auto *tree = formChild<QTreeWidget>(dialog, "treeWidgetEngines");
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == entry)
            return tree->topLevelItem(i)->text(1);
    }
    // Differs from every area and from kNoArea, so a missing row cannot pass for a row without an
    // area.
    return QStringLiteral("(no row)");
}

// Add New Proxy

void TestProxyDialogs::addRefusesAnEmptyAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    // The address has to be trimmed before it is tested for being empty, or this one would be
    // accepted.
    QTest::newRow("blanks and a tab") << QStringLiteral("  \t ");
}

void TestProxyDialogs::addRefusesAnEmptyAddress()
{
    QFETCH(QString, address);
    DialogAddProxy dialog;
    // Shown so that the isVisible() check after the click means something: the refusal must leave
    // the dialog open.
    dialog.show();
    formChild<QLineEdit>(dialog, "lineEditAddress")->setText(address);
    formChild<QLineEdit>(dialog, "lineEditUsername")->setText(QStringLiteral("bob"));
    formChild<QSpinBox>(dialog, "spinBoxPort")->setValue(3128);
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonAdd");

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Empty Proxy Address!"));
    QCOMPARE(boxes.boxes().first().text, QStringLiteral("Please enter proxy address first!"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The refusal must not change what was typed, so the field still holds the blanks, and the
    // other two inputs keep their values as well.
    QCOMPARE(formChild<QLineEdit>(dialog, "lineEditAddress")->text(), address);
    QCOMPARE(dialog.userName(), QStringLiteral("bob"));
    QCOMPARE(dialog.port(), 3128);
}

void TestProxyDialogs::addReturnsTrimmedValues_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectedAddress");
    QTest::addColumn<QString>("expectedUsername");
    QTest::addColumn<QString>("expectedPassword");
    // Blanks and tabs are cut at both ends of all three fields, while the blank within "pass word"
    // is kept.
    QTest::newRow("padded") << " \t10.0.0.1  "
                            << "  bob "
                            << " pass word\t"
                            << "10.0.0.1"
                            << "bob"
                            << "pass word";
    QTest::newRow("blank inside the address stays") << "proxy host"
                                                    << ""
                                                    << ""
                                                    << "proxy host"
                                                    << ""
                                                    << "";
}

void TestProxyDialogs::addReturnsTrimmedValues()
{
    QFETCH(QString, address);
    QFETCH(QString, username);
    QFETCH(QString, password);
    DialogAddProxy dialog;
    formChild<QLineEdit>(dialog, "lineEditAddress")->setText(address);
    formChild<QLineEdit>(dialog, "lineEditUsername")->setText(username);
    QLineEdit *passwordField = formChild<QLineEdit>(dialog, "lineEditPassword");
    passwordField->setText(password);
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonAdd");

    // The form accepts without asking anything. The dialog was never run with exec(), so its
    // result comes from the click alone.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QTEST(dialog.address(), "expectedAddress");
    QTEST(dialog.userName(), "expectedUsername");
    QTEST(dialog.password(), "expectedPassword");
    QCOMPARE(passwordField->echoMode(), QLineEdit::Password);
    // No country was picked, so the first entry of the list is returned.
    QCOMPARE(dialog.country(), QStringLiteral("Afghanistan"));
}

void TestProxyDialogs::portRunsFrom1To65535()
{
    DialogAddProxy dialog;
    QSpinBox *port = formChild<QSpinBox>(dialog, "spinBoxPort");
    QCOMPARE(dialog.port(), 80);
    // One step is 10 and not 1, so the port goes from 80 to 90.
    port->stepUp();
    QCOMPARE(dialog.port(), 90);
    port->setValue(8081);
    QCOMPARE(dialog.port(), 8081);
    // A proxy port is 16 bits: larger values would reach another port.
    port->setValue(99999);
    QCOMPARE(dialog.port(), 65535);
    port->setValue(0);
    // The spin box clamps to the nearest end of its range, so 0 becomes 1 just as 99999 became
    // 65535.
    QCOMPARE(dialog.port(), 1);
}

void TestProxyDialogs::countriesInCharacterCodeOrder()
{
    DialogAddProxy dialog;
    const QComboBox *combo = formChild<QComboBox>(dialog, "comboBoxCountry");
    const QStringList countries = itemsOf(combo);
    // The exact size of the list. Adding or removing a country means changing this number too.
    QCOMPARE(countries.size(), 156);
    QCOMPARE(combo->currentText(), QStringLiteral("Afghanistan"));
    QCOMPARE(countries.last(), QStringLiteral("Zimbabwe"));
    // By character code an upper-case S (0x53) sorts before a lower-case g (0x67), so "USA" comes
    // before "Uganda". An order that ignores case would swap them.
    QCOMPARE(countries.indexOf(QStringLiteral("Uganda")), countries.indexOf(QStringLiteral("USA")) + 1);
    QCOMPARE(countries.indexOf(QStringLiteral("USA")), countries.indexOf(QStringLiteral("Turkmenistan")) + 1);
    QVERIFY(!countries.contains(QStringLiteral("China")));
    QStringList sorted = countries;
    // Duplicates are removed before sorting, so the one comparison below proves two things: the
    // list is in order, and no country occurs twice.
    sorted.removeDuplicates();
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(countries, sorted);
    for (int i = 0; i < combo->count(); ++i)
        QVERIFY2(!combo->itemIcon(i).isNull(), qPrintable(combo->itemText(i)));
}

// Customized Proxy List

void TestProxyDialogs::listShowsOnlyTheUsersOwnProxiesMasked()
{
    QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 8080, QStringLiteral("USA"), QString(), QStringLiteral("Customize"),
                     QStringLiteral("OK"), QStringLiteral("bob"), QStringLiteral("a-long-secret")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 3128, QStringLiteral("United Kingdom")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.3"), 80, QStringLiteral("Germany"), QString(), QStringLiteral("Free"),
                     QStringLiteral("Dead")));
    // The method is matched by exact case: "customize" is not "Customize", so this proxy is
    // missing from the list although its country still counts as an area.
    QVERIFY(addProxy(QStringLiteral("10.0.0.4"), 80, QStringLiteral("France"), QString(), QStringLiteral("customize")));

    DialogProxyManage dialog;
    QCOMPARE(rowsOf(formChild<QTreeWidget>(dialog, "treeWidgetProxiesList")),
             (QStringList{"10.0.0.1|3128|United Kingdom||", "10.0.0.2|8080|USA|bob|********"}));
    // Every stored country is an area, whatever the proxy's method.
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")),
             (QStringList{"France", "Germany", "USA", "United Kingdom"}));
    QCOMPARE(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")->currentText(), QStringLiteral("France"));
    QCOMPARE(formChild<QTabWidget>(dialog, "tabWidget")->currentIndex(), 0);
}

void TestProxyDialogs::addingStoresTheUsersOwnProxy()
{
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("Germany"),
                     QStringLiteral("a.com#Google_Germany_German")));
    DialogProxyManage dialog;
    QTreeWidget *list = formChild<QTreeWidget>(dialog, "treeWidgetProxiesList");

    struct Typed
    {
        QString address;
        int port;
        QString country;
        QString username;
        QString password;
        bool cancel;
    };
    // Captured by reference, so each step below fills it before the click and the one answerer
    // types something different each time the form opens.
    Typed typed;
    DialogAnswerer answerer([&typed](QDialog *d) {
        auto *add = qobject_cast<DialogAddProxy *>(d);
        formChild<QLineEdit>(*add, "lineEditAddress")->setText(typed.address);
        formChild<QSpinBox>(*add, "spinBoxPort")->setValue(typed.port);
        auto *countries = formChild<QComboBox>(*add, "comboBoxCountry");
        countries->setCurrentIndex(countries->findText(typed.country));
        formChild<QLineEdit>(*add, "lineEditUsername")->setText(typed.username);
        formChild<QLineEdit>(*add, "lineEditPassword")->setText(typed.password);
        // Cancel is pressed after all the fields were filled in, so the test shows that typed
        // values are dropped and not just that an empty form stores nothing.
        click(*add, typed.cancel ? "pushButtonCancel" : "pushButtonAdd");
        return add->result();
    });

    // A new proxy of an area serves the area's engines at once.
    typed = {QStringLiteral(" 10.0.0.9 "), 8080, QStringLiteral("Germany"), QStringLiteral("bob"),
             QStringLiteral(" pw "),       false};
    click(dialog, "pushButtonAddProxy");
    QCOMPARE(storedProxies(), (QStringList{"10.0.0.1|80|Germany||HTTP|OK|Customize",
                                           "10.0.0.9|8080|Germany|bob|HTTP|Not Check|Customize"}));
    // The new proxy took over the key of the proxy already stored for Germany; without that,
    // proxies of the same area would serve different engines.
    QCOMPARE(enginesOf(QStringLiteral("10.0.0.9"), 8080), QStringLiteral("a.com#Google_Germany_German"));
    QCOMPARE(passwordOf(QStringLiteral("10.0.0.9"), 8080), QStringLiteral("pw"));
    // The password goes to the secret store under the name made from address and port, and the
    // database column stays empty. It was typed as " pw " and is stored trimmed.
    QCOMPARE(m_db->value(QStringLiteral("SELECT password FROM proxy WHERE port=8080")).toString(), QString());
    QCOMPARE(rowsOf(list), (QStringList{"10.0.0.1|80|Germany||", "10.0.0.9|8080|Germany|bob|********"}));

    // The same address and port again: the store keeps the first, and so
    // does the list.
    typed = {QStringLiteral("10.0.0.9"), 8080, QStringLiteral("France"), QString(), QString(), false};
    click(dialog, "pushButtonAddProxy");
    // The pair of address and port is unique. The second attempt named France and no user, yet the
    // stored row, its password mark and the area list are as before.
    QCOMPARE(storedProxies().size(), 2);
    QCOMPARE(rowsOf(list), (QStringList{"10.0.0.1|80|Germany||", "10.0.0.9|8080|Germany|bob|********"}));
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")), QStringList{"Germany"});

    // Cancelled: nothing stored, yet the area list is read again.
    QVERIFY(addProxy(QStringLiteral("10.0.0.5"), 80, QStringLiteral("Japan")));
    typed = {QStringLiteral("10.0.0.7"), 80, QStringLiteral("Italy"), QStringLiteral("x"), QStringLiteral("y"), true};
    click(dialog, "pushButtonAddProxy");
    // The two from the steps above and the one for Japan, which was put straight into the
    // database. The cancelled one is not among them.
    QCOMPARE(storedProxies().size(), 3);
    QVERIFY(!hasPassword(QStringLiteral("10.0.0.7"), 80));
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")), (QStringList{"Germany", "Japan"}));
    QCOMPARE(answerer.dialogs(), (QStringList{"DialogAddProxy", "DialogAddProxy", "DialogAddProxy"}));
}

void TestProxyDialogs::importReadsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    // "address|port|country|username", by id
    QTest::addColumn<QStringList>("stored");
    // Holds one password for each element of the stored column, at the same index. An empty string
    // means the proxy has none.
    QTest::addColumn<QStringList>("passwords");
    // The number of lines the second message box reports. With 0 that box must not appear at all.
    QTest::addColumn<int>("skipped");

    QTest::newRow("the help's sample") << QByteArray("100.1.1.1, 80, USA, , ,\n") << QStringList{"100.1.1.1|80|USA|"}
                                       << QStringList{""} << 0;
    // A line that cannot be used is skipped and counted, and the lines after it are still
    // imported.
    QTest::newRow("address only") << QByteArray("10.0.0.1\n10.0.0.2,81,USA\n") << QStringList{"10.0.0.2|81|USA|"}
                                  << QStringList{""} << 1;
    QTest::newRow("letters as port") << QByteArray("10.0.0.1,http,USA\n") << QStringList() << QStringList() << 1;
    QTest::newRow("port 0") << QByteArray("10.0.0.1,0,USA\n") << QStringList() << QStringList() << 1;
    QTest::newRow("port 70000") << QByteArray("10.0.0.1,70000,USA\n") << QStringList() << QStringList() << 1;
    // The same address on two ports makes two proxies. The last line has no line end and is read
    // all the same.
    QTest::newRow("ports 1 and 65535") << QByteArray("10.0.0.1,1,USA\n10.0.0.1,65535,USA")
                                       << QStringList{"10.0.0.1|1|USA|", "10.0.0.1|65535|USA|"} << QStringList{"", ""}
                                       << 0;
    QTest::newRow("CR-only line ends") << QByteArray("10.0.0.1,80,USA\r10.0.0.2,81,Germany,u,p\r")
                                       << QStringList{"10.0.0.1|80|USA|", "10.0.0.2|81|Germany|u"}
                                       << QStringList{"", "p"} << 0;
    // A completely empty line is passed over without being counted as skipped. Compare the next
    // row, where a line of blanks does count.
    QTest::newRow("blank line in CR LF") << QByteArray("10.0.0.1,80,USA,u,p\r\n\r\n10.0.0.2,81,Germany\r\n")
                                         << QStringList{"10.0.0.1|80|USA|u", "10.0.0.2|81|Germany|"}
                                         << QStringList{"p", ""} << 0;
    QTest::newRow("line of blanks") << QByteArray("10.0.0.1,80,USA\r\n \t \r\n") << QStringList{"10.0.0.1|80|USA|"}
                                    << QStringList{""} << 1;
    // The second line is valid, so it is not counted as skipped, but the first one keeps its
    // country, its user name and its password.
    QTest::newRow("same pair twice") << QByteArray("10.0.0.1,80,USA,first,p1\n10.0.0.1,80,Germany,second,p2\n")
                                     << QStringList{"10.0.0.1|80|USA|first"} << QStringList{"p1"} << 0;
    // Each byte becomes one character, so the two bytes C3 B1 arrive as two characters and not as
    // one letter. The literal is split before the "a" because a hex escape takes every hex digit
    // that follows, and "\xb1a" would be read as a single escape.
    QTest::newRow("UTF-8 bytes read as Latin-1") << QByteArray("10.0.0.1,80,Espa\xc3\xb1"
                                                               "a,J\xc3\xb6rg,p\xc3\xa4ss\n")
                                                 << QStringList{QString::fromUtf8("10.0.0.1|80|Espa\xc3\x83\xc2\xb1"
                                                                                  "a|J\xc3\x83\xc2\xb6rg")}
                                                 << QStringList{QString::fromUtf8("p\xc3\x83\xc2\xa4ss")} << 0;
    // An empty field keeps its place: the password stays a password.
    QTest::newRow("user name left empty before a password")
        << QByteArray("1.2.3.4,8080,USA,,secret\n") << QStringList{"1.2.3.4|8080|USA|"} << QStringList{"secret"} << 0;
    // The empty field is not closed up, so 80 is read as the country and the port is empty, which
    // makes the line unusable.
    QTest::newRow("empty port field") << QByteArray("10.0.0.1,,80,USA\n") << QStringList() << QStringList() << 1;
    QTest::newRow("fields trimmed, sixth ignored")
        << QByteArray(" 10.0.0.1 ,\t8080 , United Kingdom , bob , pw , more\n")
        << QStringList{"10.0.0.1|8080|United Kingdom|bob"} << QStringList{"pw"} << 0;
    // Two files saved with a mark and joined.
    QTest::newRow("marks that start lines")
        << QByteArray("\xEF\xBB\xBF"
                      "10.0.0.1,80,USA\n\xEF\xBB\xBF"
                      "10.0.0.2,81,USA\n")
        << QStringList{"10.0.0.1|80|USA|", "10.0.0.2|81|USA|"} << QStringList{"", ""} << 0;
    // The zero byte is added as a QByteArray of its own, since a plain literal would stop there.
    // The line behind it is neither imported nor counted as skipped.
    QTest::newRow("zero byte ends the text")
        << QByteArray("10.0.0.1,80,USA\n") + QByteArray(1, '\0') + QByteArray("10.0.0.2,81,USA\n")
        << QStringList{"10.0.0.1|80|USA|"} << QStringList{""} << 0;
}

void TestProxyDialogs::importReadsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, passwords);
    QFETCH(int, skipped);

    DialogProxyManage dialog;
    // The answerers must exist before the click, as the help box and the file chooser both run
    // inside it.
    OpenFileAnswerer chooser(writeFile(QStringLiteral("proxies.csv"), file));
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonImportProxyFromFile");

    QStringList proxies;
    QStringList expectedRows;
    for (const QVariantList &row : m_db->rows(QStringLiteral("SELECT address, port, country, username, type, status, "
                                                             "method, password FROM proxy ORDER BY id"))) {
        proxies.append(
            QStringList{row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString()}.join(
                QLatin1Char('|')));
        // The file has no columns for these values. Every imported proxy gets the same type, the
        // status "Not Check" until it has been checked, and the method that puts it in the
        // customized list.
        QCOMPARE(row.at(4).toString(), QStringLiteral("HTTP"));
        QCOMPARE(row.at(5).toString(), QStringLiteral("Not Check"));
        QCOMPARE(row.at(6).toString(), QStringLiteral("Customize"));
        // Passwords must not reach the database; the loop below looks for them in the secret
        // store.
        QCOMPARE(row.at(7).toString(), QString());
    }
    QCOMPARE(proxies, stored);
    for (int i = 0; i < stored.size(); ++i) {
        const QStringList fields = stored.at(i).split(QLatin1Char('|'));
        QCOMPARE(passwordOf(fields.at(0), fields.at(1).toInt()), passwords.at(i));
        expectedRows.append(stored.at(i) + QLatin1Char('|') +
                            (passwords.at(i).isEmpty() ? QString() : QStringLiteral("********")));
    }
    QStringList shown = rowsOf(formChild<QTreeWidget>(dialog, "treeWidgetProxiesList"));
    // The stored rows come by id and the shown ones in the list's own order, so both sides are
    // sorted before they are compared.
    shown.sort();
    expectedRows.sort();
    QCOMPARE(shown, expectedRows);

    // The help box comes first each time; the second box appears just when lines were skipped.
    QCOMPARE(boxes.count(), skipped > 0 ? 2 : 1);
    if (skipped > 0) {
        QCOMPARE(boxes.boxes().last().title, QStringLiteral("Import Proxy from File"));
        QVERIFY2(boxes.boxes().last().text.startsWith(QString::number(skipped) + QLatin1String(" line")),
                 qPrintable(boxes.boxes().last().text));
    }
}

void TestProxyDialogs::importAsksForTheFileWithHelp()
{
    QVERIFY(addProxy(QStringLiteral("10.0.0.9"), 80, QStringLiteral("Japan")));
    DialogProxyManage dialog;
    // The name ends in upper case, to go with the check of the chooser's filter below.
    OpenFileAnswerer chooser(writeFile(QStringLiteral("list.CSV"), "10.0.0.1,80,USA\n"));
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonImportProxyFromFile");

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Import Proxy from File"));
    const QString help = boxes.boxes().first().text;
    QVERIFY2(help.contains(QLatin1String("<b>proxy server address, port, country, user name, password</b>")),
             qPrintable(help));
    QVERIFY(help.contains(QLatin1String("100.1.1.1, 80, USA, , ,")));
    // Each record holds what the chooser was opened with: its title at 0, its start folder at 1
    // and its name filter at 2.
    QCOMPARE(chooser.asked().size(), 1);
    QCOMPARE(chooser.asked().first().at(0), QStringLiteral("Choose a CSV File"));
    QCOMPARE(chooser.asked().first().at(1), QDir::homePath());
    const QString filter = chooser.asked().first().at(2);
    // File names can be case-sensitive, so the filter must name the upper-case ending too, and it
    // must also offer a way to see all files.
    QVERIFY2(filter.contains(QLatin1String("*.CSV")) && filter.contains(QLatin1String("(*)")), qPrintable(filter));
    // The list and the areas are read again.
    QCOMPARE(rowsOf(formChild<QTreeWidget>(dialog, "treeWidgetProxiesList")),
             (QStringList{"10.0.0.1|80|USA||", "10.0.0.9|80|Japan||"}));
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")), (QStringList{"Japan", "USA"}));

    // No file chosen: nothing happens after the help.
    OpenFileAnswerer cancelled{QString()};
    click(dialog, "pushButtonImportProxyFromFile");
    // The second box is the help shown again. Cancelling the chooser adds neither a report of
    // skipped lines nor an error.
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(storedProxies().size(), 2);
}

void TestProxyDialogs::importThatCannotBeStoredStoresNothing()
{
    // Makes the database refuse the third line of the file after the first two were accepted. The
    // import therefore has to run as one unit that is rolled back whole, or two proxies would stay
    // behind.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON proxy WHEN NEW.address='10.0.0.3' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    DialogProxyManage dialog;
    OpenFileAnswerer chooser(
        writeFile(QStringLiteral("proxies.csv"), "10.0.0.1,80,USA,u,p1\n10.0.0.2,80,USA\n10.0.0.3,80,USA\n"));
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonImportProxyFromFile");

    QCOMPARE(storedProxies(), QStringList());
    // The first line carries a password. It must not stay in the secret store once its proxy has
    // been rolled back.
    QVERIFY(m_db->env().secrets().entries().isEmpty());
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes().last().text, QStringLiteral("The proxies could not be stored, so none of the file was "
                                                       "imported."));
    QCOMPARE(formChild<QTreeWidget>(dialog, "treeWidgetProxiesList")->topLevelItemCount(), 0);
}

// The keyword import's cap: a larger file is not read at all.
void TestProxyDialogs::importRefusesAFileOverTheCap()
{
    const QString path = writeFile(QStringLiteral("huge.csv"), "10.0.0.1,80,USA\n");
    // Extends the file to one byte over the cap. Its first line is a valid proxy, so the empty
    // table at the end shows that the import stopped before using any of the content.
    QVERIFY(QFile(path).resize(TextFileDecoder::kMaxListFileBytes + 1));
    DialogProxyManage dialog;
    OpenFileAnswerer chooser(path);
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonImportProxyFromFile");

    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes().last().title, QStringLiteral("Import Proxy from File"));
    // The box shows rich text, so the path is escaped; otherwise a file name with markup
    // characters would change the message.
    QCOMPARE(boxes.boxes().last().text, QStringLiteral("The file <b>%1</b> is too large for a proxy list (more than "
                                                       "16 MB).")
                                            .arg(path.toHtmlEscaped()));
    QCOMPARE(storedProxies(), QStringList());
}

void TestProxyDialogs::removalsAskFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("withProxies");
    QTest::addColumn<bool>("select");
    // The button the box is answered with. The rows for an empty list or no selection answer Yes,
    // to show that no question was asked which that Yes could have confirmed.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString remove = QStringLiteral("pushButtonRemoveProxy");
    const QString removeAll = QStringLiteral("pushButtonRemoveAllCustomizedProxy");
    QTest::newRow("remove: empty list") << remove << false << false << int(QMessageBox::Yes) << "No Proxy Item"
                                        << "Please add your customized proxy item first";
    // Proxies are listed but none is selected, which must give another message than an empty list
    // does.
    QTest::newRow("remove: nothing selected") << remove << true << false << int(QMessageBox::Yes) << "No Proxy Selected"
                                              << "Please select some proxy items first!";
    QTest::newRow("remove: No") << remove << true << true << int(QMessageBox::No) << "Remove Proxy"
                                << "Do you want to remove selected proxy items?";
    // A button the box lacks falls back to its default, which must be No.
    QTest::newRow("remove: default") << remove << true << true << int(QMessageBox::Cancel) << "Remove Proxy"
                                     << "Do you want to remove selected proxy items?";
    QTest::newRow("remove all: empty list") << removeAll << false << false << int(QMessageBox::Yes) << "No Proxy Item"
                                            << "Please add your customized proxy item first";
    // Nothing needs to be selected for this command, so its question comes straight away.
    QTest::newRow("remove all: default") << removeAll << true << false << int(QMessageBox::Cancel) << "Remove Proxy"
                                         << "Do you want to remove all these proxy items?";
}

void TestProxyDialogs::removalsAskFirst()
{
    QFETCH(QString, button);
    QFETCH(bool, withProxies);
    QFETCH(bool, select);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);

    if (withProxies) {
        QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("USA")));
        QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 80, QStringLiteral("USA")));
    }
    // Not listed, so the list counts as empty.
    QVERIFY(addProxy(QStringLiteral("10.0.0.3"), 80, QStringLiteral("Japan"), QString(), QStringLiteral("Free")));
    // Taken after all inserts and before the dialog opens. Every data row expects exactly this
    // state at the end, whichever box was shown.
    const QStringList before = storedProxies();
    DialogProxyManage dialog;
    if (select)
        formChild<QTreeWidget>(dialog, "treeWidgetProxiesList")->topLevelItem(0)->setSelected(true);
    // The braces hold the one answer that is given to whatever box comes up.
    ModalBoxAnswerer boxes{QMessageBox::StandardButton(answer)};
    formChild<QPushButton>(dialog, qPrintable(button))->click();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes().first().title, title);
    QCOMPARE(boxes.boxes().first().text, text);
    QCOMPARE(storedProxies(), before);
}

void TestProxyDialogs::removeSelectedDeletesThoseAddressesAndPorts()
{
    // Two proxies share an address and differ by port and password, so a removal that looked at
    // the address alone would take both.
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("USA"), QString(), QStringLiteral("Customize"),
                     QStringLiteral("OK"), QStringLiteral("u"), QStringLiteral("p80")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 81, QStringLiteral("USA"), QString(), QStringLiteral("Customize"),
                     QStringLiteral("OK"), QStringLiteral("u"), QStringLiteral("p81")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 80, QStringLiteral("Germany"),
                     QStringLiteral("a.com#Google_Germany_German")));
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("a.com"), {{QStringLiteral("Google_Germany_German")}})});
    // The starting point for the last check: the row shows Germany while the proxy that holds its
    // key exists.
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_Germany_German")), QStringLiteral("Germany"));

    QTreeWidget *list = formChild<QTreeWidget>(dialog, "treeWidgetProxiesList");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        row->setSelected(row->text(1) == QLatin1String("81") || row->text(0) == QLatin1String("10.0.0.2"));
    }
    ModalBoxAnswerer boxes(QMessageBox::Yes);
    click(dialog, "pushButtonRemoveProxy");

    QCOMPARE(storedProxies(), QStringList{"10.0.0.1|80|USA|u|HTTP|OK|Customize"});
    // The password of the proxy that stays is kept, and the one for port 81 goes together with its
    // row.
    QCOMPARE(passwordOf(QStringLiteral("10.0.0.1"), 80), QStringLiteral("p80"));
    QVERIFY(!hasPassword(QStringLiteral("10.0.0.1"), 81));
    QCOMPARE(rowsOf(list), QStringList{"10.0.0.1|80|USA|u|********"});
    // The area list is read again, and an area whose proxies are gone holds nothing.
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")), QStringList{"USA"});
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_Germany_German")), kNoArea);
}

void TestProxyDialogs::removeAllKeepsOtherMethods()
{
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("USA"), QString(), QStringLiteral("Customize"),
                     QStringLiteral("OK"), QStringLiteral("u"), QStringLiteral("p")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 80, QStringLiteral("USA")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.3"), 80, QStringLiteral("Japan"), QString(), QStringLiteral("Free"),
                     QStringLiteral("Dead")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.4"), 80, QStringLiteral("France"), QString(), QStringLiteral("Free")));
    DialogProxyManage dialog;
    ModalBoxAnswerer boxes(QMessageBox::Yes);
    click(dialog, "pushButtonRemoveAllCustomizedProxy");

    // The rows with the method "Free" stay whatever their status is, so their two countries are
    // what is left of the area list.
    QCOMPARE(storedProxies(), (QStringList{"10.0.0.3|80|Japan||HTTP|Dead|Free", "10.0.0.4|80|France||HTTP|OK|Free"}));
    // The one password belonged to a removed proxy, so nothing may be left in the store.
    QVERIFY(StoredProxyPasswords::held(m_db->env().secrets()).isEmpty());
    QCOMPARE(formChild<QTreeWidget>(dialog, "treeWidgetProxiesList")->topLevelItemCount(), 0);
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")), (QStringList{"France", "Japan"}));

    // The free proxies that stopped working go by the slot no control runs.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "slotRemoveFreeProxy"));
    // The slot takes free proxies by status: the dead one is gone and the one marked OK stays.
    QCOMPARE(storedProxies(), QStringList{"10.0.0.4|80|France||HTTP|OK|Free"});
}

void TestProxyDialogs::statusCheckRowStaysHidden()
{
    DialogProxyManage dialog;
    dialog.show();
    // Asked after show(), when a child that merely waits for its parent no longer counts as
    // hidden. What isHidden() reports here is that the widget was hidden on purpose.
    for (const char *name :
         {"pushButtonCheckProxyStatus", "progressBarCheckProxyStatus", "pushButtonCancelCheckProxyStatus"})
        QVERIFY2(formChild<QWidget>(dialog, name)->isHidden(), name);
    ModalBoxAnswerer boxes;
    // The button is hidden, so the slot is called by name. With no proxy to check it shows a box
    // and must not bring up the progress bar.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_pushButtonCheckProxyStatus_clicked"));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("No Proxy"));
    QVERIFY(formChild<QWidget>(dialog, "progressBarCheckProxyStatus")->isHidden());

    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("USA")));
    // The proxy was stored after the dialog had opened, so the list does not have it yet. The slot
    // writes the new status for this address and port and reads the list again, which is why one
    // row is shown afterwards.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "updateProxyStatus", Q_ARG(QString, QStringLiteral("10.0.0.1")),
                                      Q_ARG(int, 80), Q_ARG(QString, QStringLiteral("Dead"))));
    QCOMPARE(storedProxies(), QStringList{"10.0.0.1|80|USA||HTTP|Dead|Customize"});
    QCOMPARE(formChild<QTreeWidget>(dialog, "treeWidgetProxiesList")->topLevelItemCount(), 1);
}

void TestProxyDialogs::closeAcceptsEscapeRejects()
{
    // The two ways out give different results, so a caller that looks at the result can tell them
    // apart. Each one gets a dialog of its own, because result() keeps the last value.
    DialogProxyManage closed;
    closed.show();
    click(closed, "pushButtonClose");
    QCOMPARE(closed.result(), int(QDialog::Accepted));

    DialogProxyManage escaped;
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QCOMPARE(escaped.result(), int(QDialog::Rejected));
    QVERIFY(!escaped.isVisible());
}

// Set Proxy Area

void TestProxyDialogs::engineRowsComeFromTheFirstKeyword()
{
    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA"),
                     QStringLiteral("a.com#Google_USA_English,a.com#Bing_United Kingdom_English")));
    // Holds one key of the USA's too: the later proxy wins.
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany"), QStringLiteral("a.com#Google_USA_English")));
    QVERIFY(addProxy(QStringLiteral("j1"), 1, QStringLiteral("Japan"), QStringLiteral("b.com#AOL_USA_English")));
    DialogProxyManage dialog;
    // The entries are given out of order on purpose. The second keyword has Google_Japan_Japanese,
    // which must not appear, as the rows come from the first keyword alone.
    dialog.setProfileList({profile(QStringLiteral("a.com"),
                                   {{QStringLiteral("AOL_USA_English"), QStringLiteral("Bing_United Kingdom_English"),
                                     QStringLiteral("Google_USA_English"), QStringLiteral("Yahoo_Canada_French"),
                                     QStringLiteral("Ask_USA_English"), QStringLiteral("Google_Germany_German")},
                                    {QStringLiteral("Google_Japan_Japanese")}}),
                           profile(QStringLiteral("b.com"), {}), profile(QStringLiteral("c.com"), {{}})});

    QComboBox *profiles = formChild<QComboBox>(dialog, "comboBoxProfileList");
    QCOMPARE(itemsOf(profiles), (QStringList{"a.com", "b.com", "c.com"}));
    const QTreeWidget *tree = formChild<QTreeWidget>(dialog, "treeWidgetEngines");
    // The rows are grouped by engine, from Google to AOL, and not in the order of the results. AOL
    // has no area here although a Japanese proxy holds AOL_USA_English, because that key belongs
    // to b.com and a key includes its profile's URL.
    QCOMPARE(rowsOf(tree), (QStringList{"Google(USA_English)|Germany", "Google(Germany_German)|" + kNoArea,
                                        "Yahoo(Canada_French)|" + kNoArea, "Bing(United Kingdom_English)|USA",
                                        "Ask(USA_English)|" + kNoArea, "AOL(USA_English)|" + kNoArea}));
    // choose() and areaOfRow() depend on this: the full entry is kept in the user data of the
    // row's first column.
    QCOMPARE(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("Google_USA_English"));
    QVERIFY(!tree->topLevelItem(0)->icon(0).isNull());
    QCOMPARE(tree->topLevelItem(0)->textAlignment(1), int(Qt::AlignCenter));

    // Picking a profile lists its engines; one without keywords or results lists none.
    profiles->setCurrentIndex(1);
    QCOMPARE(tree->topLevelItemCount(), 0);
    profiles->setCurrentIndex(2);
    QCOMPARE(tree->topLevelItemCount(), 0);
    profiles->setCurrentIndex(0);
    QCOMPARE(tree->topLevelItemCount(), 6);
}

void TestProxyDialogs::eachFillReadsTheProxiesOnceAndFreesThem()
{
    for (int i = 0; i < 30; ++i)
        QVERIFY(addProxy(QStringLiteral("10.0.0.%1").arg(i), 80,
                         i % 2 ? QStringLiteral("USA") : QStringLiteral("Japan"),
                         QStringLiteral("a.com#Google_USA_English")));
    // The class counts its objects, both those that exist now and those ever made. The first
    // number shows whether a fill frees what it read, the second how often it read the table.
    const qint64 alive = ProxyItem::aliveCount();
    qint64 made = ProxyItem::madeCount();
    DialogProxyManage dialog;
    // The list and the areas share one read.
    QCOMPARE(ProxyItem::madeCount() - made, 30);
    QCOMPARE(ProxyItem::aliveCount(), alive);

    made = ProxyItem::madeCount();
    // With 40 engine rows and 30 proxies, a read for each row would make 1200 objects. The check
    // allows 30, so one read has to serve all rows.
    dialog.setProfileList({profile(QStringLiteral("a.com"), {searchEngineList().mid(0, 40)})});
    QCOMPARE(formChild<QTreeWidget>(dialog, "treeWidgetEngines")->topLevelItemCount(), 40);
    QCOMPARE(ProxyItem::madeCount() - made, 30);
    QCOMPARE(ProxyItem::aliveCount(), alive);
}

void TestProxyDialogs::setKeepsOneAreaPerKey()
{
    // The keys of this test have different jobs: Google for a.com is the one that moves, while the
    // keys of b.com and c.com must survive every step.
    const QString google = QStringLiteral("a.com#Google_USA_English");
    QVERIFY(
        addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA"), google + QStringLiteral(",b.com#Bing_USA_English")));
    QVERIFY(
        addProxy(QStringLiteral("u2"), 2, QStringLiteral("USA"), google + QStringLiteral(",b.com#Bing_USA_English")));
    // Older data may hold a key in two areas.
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany"), google));
    QVERIFY(addProxy(QStringLiteral("f1"), 1, QStringLiteral("France"), QStringLiteral("c.com#Ask_USA_English")));
    QVERIFY(addProxy(QStringLiteral("f2"), 2, QStringLiteral("France"), QStringLiteral("c.com#Ask_USA_English")));
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("a.com"),
                                   {{QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English")}})});

    choose(dialog, QStringLiteral("Google_USA_English"), QStringLiteral("France"));
    click(dialog, "pushButtonAssignProxy");
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), QStringLiteral("France"));
    // Just the moved key is taken out, and the other key stays without a stray comma.
    QCOMPARE(enginesOf(QStringLiteral("u1"), 1), QStringLiteral("b.com#Bing_USA_English"));
    QCOMPARE(enginesOf(QStringLiteral("u2"), 2), QStringLiteral("b.com#Bing_USA_English"));
    QCOMPARE(enginesOf(QStringLiteral("g1"), 1), QString());
    // The key is added at the end of what the area's proxies already hold, and on both of them, so
    // that each French proxy serves the same engines.
    QCOMPARE(enginesOf(QStringLiteral("f1"), 1), QStringLiteral("c.com#Ask_USA_English,") + google);
    QCOMPARE(enginesOf(QStringLiteral("f2"), 2), QStringLiteral("c.com#Ask_USA_English,") + google);

    // The area the row shows already: nothing is written.
    const qint64 before = changes();
    // The row and the area are still chosen from the step before, so this asks for the assignment
    // that already holds.
    click(dialog, "pushButtonAssignProxy");
    QCOMPARE(changes(), before);

    // From no area: only the chosen area's proxies change.
    choose(dialog, QStringLiteral("Bing_USA_English"), QStringLiteral("Germany"));
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Bing_USA_English")), kNoArea);
    click(dialog, "pushButtonAssignProxy");
    // Germany has a single proxy and no other one held the key, so exactly one row is written.
    QCOMPARE(changes(), before + 1);
    QCOMPARE(enginesOf(QStringLiteral("g1"), 1), QStringLiteral("a.com#Bing_USA_English"));

    // Read again, the rows show what is stored.
    auto *profiles = formChild<QComboBox>(dialog, "comboBoxProfileList");
    // Called by name to fill the rows from the database again. Before this, the area column could
    // still be showing what the dialog remembered from the clicks.
    QMetaObject::invokeMethod(&dialog, "slotSwitchProfileEngines", Q_ARG(QString, profiles->currentText()));
    QCOMPARE(rowsOf(formChild<QTreeWidget>(dialog, "treeWidgetEngines")),
             (QStringList{"Google(USA_English)|France", "Bing(USA_English)|Germany"}));
}

void TestProxyDialogs::resetRemovesEveryCopy()
{
    // The key is stored three times: twice in one proxy's text and once in another area's proxy.
    // Removing the first match alone would leave the engine assigned.
    const QString key = QStringLiteral("a.com#Google_USA_English");
    QVERIFY(addProxy(QStringLiteral("f1"), 1, QStringLiteral("France"),
                     key + QLatin1Char(',') + key + QStringLiteral(",b.com#Ask_USA_English")));
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany"), key));
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("a.com"), {{QStringLiteral("Google_USA_English")}})});
    // Both areas hold the key and the later proxy decides what is shown, so the French copies are
    // not visible in the row.
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), QStringLiteral("Germany"));

    choose(dialog, QStringLiteral("Google_USA_English"));
    click(dialog, "pushButtonClearAssignedProxy");
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), kNoArea);
    // Both copies are gone from the text, and the key of the other profile is left whole.
    QCOMPARE(enginesOf(QStringLiteral("f1"), 1), QStringLiteral("b.com#Ask_USA_English"));
    QCOMPARE(enginesOf(QStringLiteral("g1"), 1), QString());
    QVERIFY(!db()->isEngineUsingProxy(QStringLiteral("a.com"), QStringLiteral("Google_USA_English")));
}

void TestProxyDialogs::areaOperationsRefuse()
{
    const QList<KeywordProject *> profiles{profile(QStringLiteral("a.com"), {{QStringLiteral("Google_USA_English")}})};
    // One answerer collects the boxes of both dialogs, so the list compared below also fixes the
    // order in which they appeared.
    ModalBoxAnswerer boxes;
    {
        DialogProxyManage dialog;
        dialog.setProfileList(profiles);
        // No row chosen.
        click(dialog, "pushButtonAssignProxy");
        // Like the button before it, this one needs a current row, and both give the same message.
        click(dialog, "pushButtonClearAssignedProxy");
        // No area to choose.
        choose(dialog, QStringLiteral("Google_USA_English"));
        // Now there is a row but the database has no proxies, so the area list is empty and a
        // different message is due.
        click(dialog, "pushButtonAssignProxy");
        const qint64 before = changes();
        // Without an area this command writes nothing and stays silent: it adds no entry to the
        // four boxes compared below.
        click(dialog, "pushButtonSetProxyAreaForAll");
        QCOMPARE(changes(), before);
    }

    // An area whose proxies went behind the dialog's back.
    QVERIFY(addProxy(QStringLiteral("f1"), 1, QStringLiteral("France")));
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany"), QStringLiteral("a.com#Google_USA_English")));
    DialogProxyManage dialog;
    dialog.setProfileList(profiles);
    // Deleted by SQL, so the open dialog still offers France. The assignment has to find out from
    // the database that no proxy is left there.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM proxy WHERE country='France'")));
    choose(dialog, QStringLiteral("Google_USA_English"), QStringLiteral("France"));
    click(dialog, "pushButtonAssignProxy");

    QStringList titles;
    for (const ModalBoxAnswerer::Box &box : boxes.boxes())
        titles.append(box.title + QLatin1String(": ") + box.text);
    QCOMPARE(titles, (QStringList{"No Selection: Please select a Search Engine item first",
                                  "No Selection: Please select a Search Engine item first",
                                  "No Proxy Area: Please add proxy to your customized proxy list first",
                                  "No Proxy Area: Please add proxy to your customized proxy list first"}));
    // The key stays where it was; the lists show the store.
    QCOMPARE(enginesOf(QStringLiteral("g1"), 1), QStringLiteral("a.com#Google_USA_English"));
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxProxyAreaList")), QStringList{"Germany"});
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), QStringLiteral("Germany"));
}

void TestProxyDialogs::setForAllProfilesUsesTheirEntryLists()
{
    // The command works on the profiles stored in the projects table, so they are needed here in
    // addition to the one built in memory. b.com is never given to the dialog and is served all
    // the same.
    for (const char *url : {"a.com", "b.com"}) {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time) VALUES (?, '')"),
                           {QLatin1String(url)}));
    }
    QVERIFY(db()->setProfileEngines(QStringLiteral("a.com"), QStringLiteral("Google_USA_English,Bing_USA_English")));
    QVERIFY(db()->setProfileEngines(QStringLiteral("b.com"), QStringLiteral("Yahoo_USA_English")));
    // Each old proxy holds one key that has to move and one of a profile that is not stored, which
    // must stay where it is.
    QVERIFY(
        addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA"), QStringLiteral("a.com#Google_USA_English,z.com#Old")));
    QVERIFY(
        addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany"), QStringLiteral("a.com#Bing_USA_English,c.com#X")));
    // The chosen area holds a key of an unknown profile as well. Unlike the keys in the other
    // areas, it does not survive, because the area's text is replaced and not extended.
    QVERIFY(addProxy(QStringLiteral("f1"), 1, QStringLiteral("France"), QStringLiteral("d.com#Gone")));
    QVERIFY(addProxy(QStringLiteral("f2"), 2, QStringLiteral("France"), QStringLiteral("d.com#Gone")));
    DialogProxyManage dialog;
    // The first keyword also has an entry outside the profile's list.
    dialog.setProfileList({profile(QStringLiteral("a.com"),
                                   {{QStringLiteral("Google_USA_English"), QStringLiteral("Ask_USA_English")}})});
    // The empty entry matches no row, so just the area is chosen. The command does not need a
    // selected engine.
    choose(dialog, QString(), QStringLiteral("France"));
    click(dialog, "pushButtonSetProxyAreaForAll");

    // The profiles in stored order, and within each the entries in the order of its own list.
    const QString all = QStringLiteral("a.com#Google_USA_English,a.com#Bing_USA_English,b.com#Yahoo_USA_English");
    QCOMPARE(enginesOf(QStringLiteral("f1"), 1), all);
    QCOMPARE(enginesOf(QStringLiteral("f2"), 2), all);
    QCOMPARE(enginesOf(QStringLiteral("u1"), 1), QStringLiteral("z.com#Old"));
    QCOMPARE(enginesOf(QStringLiteral("g1"), 1), QStringLiteral("c.com#X"));
    // Ask is a result of the first keyword but is not in the profile's stored list, so it was
    // given no area.
    QCOMPARE(rowsOf(formChild<QTreeWidget>(dialog, "treeWidgetEngines")),
             (QStringList{"Google(USA_English)|France", "Ask(USA_English)|" + kNoArea}));
}

void TestProxyDialogs::resetAllClearsFreeProxiesToo()
{
    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA"), QStringLiteral("a.com#Google_USA_English")));
    // Hard to reach by other means: a dead proxy with another method, holding a key of a profile
    // the dialog does not know.
    QVERIFY(addProxy(QStringLiteral("j1"), 1, QStringLiteral("Japan"), QStringLiteral("z.com#Bing_USA_English"),
                     QStringLiteral("Free"), QStringLiteral("Dead")));
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("a.com"), {{QStringLiteral("Google_USA_English")}})});
    click(dialog, "pushButtonResetAll");
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), kNoArea);
    // Asks for the keys of all proxies together, so an empty answer covers both rows.
    QCOMPARE(db()->getAllProxyEngines(), QString());
}

void TestProxyDialogs::anyProfileUrlKeepsItsArea_data()
{
    QTest::addColumn<QString>("url");
    // A key joins the URL and the entry with "#", and keys are joined with ",". A URL that
    // contains either of them would be cut in the wrong place if it were stored as it is.
    QTest::newRow("fragment") << "http://a.com/#top";
    QTest::newRow("comma") << "http://a.com/?q=1,2";
    QTest::newRow("comma and hash") << "a.com/x,y#z";
    QTest::newRow("backslash") << "a.com\\x";
    QTest::newRow("backslash before hash and comma") << "a.com\\#\\,\\";
}

// A URL holding the characters that join keys keeps its area through set,
// another profile's set, a new dialog, and reset.
void TestProxyDialogs::anyProfileUrlKeepsItsArea()
{
    QFETCH(QString, url);

    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA")));
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany")));
    // Two profiles with the same entry, so their keys differ by URL alone and a mix-up would show
    // as a wrong area.
    const QList<KeywordProject *> profiles{profile(url, {{QStringLiteral("Google_USA_English")}}),
                                           profile(QStringLiteral("b.com"), {{QStringLiteral("Google_USA_English")}})};
    {
        DialogProxyManage dialog;
        dialog.setProfileList(profiles);
        choose(dialog, QStringLiteral("Google_USA_English"), QStringLiteral("USA"));
        click(dialog, "pushButtonAssignProxy");
        // Assigning the second profile's engine makes the dialog rewrite keys while the first
        // URL's key is stored, which must not damage it.
        formChild<QComboBox>(dialog, "comboBoxProfileList")->setCurrentIndex(1);
        choose(dialog, QStringLiteral("Google_USA_English"), QStringLiteral("Germany"));
        click(dialog, "pushButtonAssignProxy");
    }
    QVERIFY(db()->isEngineUsingProxy(url, QStringLiteral("Google_USA_English")));
    QVERIFY(db()->areEnginesUsingProxy(url, {QStringLiteral("Google_USA_English")}));
    // One key went in, so splitting the text must give one key back. A comma in the URL read as a
    // separator would make it two.
    QCOMPARE(ProxyAssignmentKey::split(enginesOf(QStringLiteral("u1"), 1)).size(), 1);

    DialogProxyManage dialog;
    dialog.setProfileList(profiles);
    // This dialog knows nothing of the earlier clicks, so the area comes from reading the stored
    // key and matching it to the URL.
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), QStringLiteral("USA"));
    choose(dialog, QStringLiteral("Google_USA_English"));
    click(dialog, "pushButtonClearAssignedProxy");
    QCOMPARE(enginesOf(QStringLiteral("u1"), 1), QString());
    // The reset took the first profile's key and left the other one. A URL without special
    // characters is stored in its plain form.
    QCOMPARE(enginesOf(QStringLiteral("g1"), 1), QStringLiteral("b.com#Google_USA_English"));
}

void TestProxyDialogs::proxiesWithoutCountryFormAnArea()
{
    QVERIFY(addProxy(QStringLiteral("n1"), 1, QString()));
    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA")));
    // Gives the command for all profiles something to assign. Without this row its check below
    // would pass for want of work.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time, engines) VALUES "
                                      "('a.com', '', 'Google_USA_English')")));
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("a.com"), {{QStringLiteral("Google_USA_English")}})});
    QComboBox *areas = formChild<QComboBox>(dialog, "comboBoxProxyAreaList");
    // Proxies without a country are listed as an area with an empty name. It sorts first, so it is
    // also the area the dialog starts on.
    QCOMPARE(itemsOf(areas), (QStringList{"", "USA"}));
    QCOMPARE(areas->currentText(), QString());

    const qint64 before = changes();
    click(dialog, "pushButtonSetProxyAreaForAll");
    // The command for all profiles does nothing while the nameless area is chosen, whereas the
    // single assignment below accepts it.
    QCOMPARE(changes(), before);
    // Called without an area, so the list stays on the empty name.
    choose(dialog, QStringLiteral("Google_USA_English"));
    click(dialog, "pushButtonAssignProxy");
    QCOMPARE(enginesOf(QStringLiteral("n1"), 1), QStringLiteral("a.com#Google_USA_English"));
    QCOMPARE(enginesOf(QStringLiteral("u1"), 1), QString());
}

void TestProxyDialogs::writesThatFailChangeNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("title");

    const struct
    {
        const char *button;
        const char *title;
    } commands[] = {{"pushButtonAddProxy", "Add Proxy Failed"},
                    {"pushButtonRemoveProxy", "Remove Proxy Failed"},
                    {"pushButtonRemoveAllCustomizedProxy", "Remove Proxy Failed"},
                    {"pushButtonAssignProxy", "Set Proxy Area Failed"},
                    {"pushButtonClearAssignedProxy", "Set Proxy Area Failed"},
                    {"pushButtonSetProxyAreaForAll", "Set Proxy Area Failed"},
                    {"pushButtonResetAll", "Set Proxy Area Failed"}};
    // Seven commands times two kinds of refusal give fourteen rows, each named after both parts.
    for (const auto &command : commands) {
        for (const char *failure : {"read-only", "locked"})
            QTest::addRow("%s, %s", command.button, failure) << command.button << failure << command.title;
    }
}

// A change the database refuses: a box says what was not saved, and the
// lists show what is stored.
void TestProxyDialogs::writesThatFailChangeNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, failure);
    QFETCH(QString, title);

    // The data gives every command something to change: a password to delete, a key to move or
    // reset, and below a stored profile for the command that serves all of them.
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("USA"), QStringLiteral("a.com#Google_USA_English"),
                     QStringLiteral("Customize"), QStringLiteral("OK"), QStringLiteral("u"), QStringLiteral("p")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 80, QStringLiteral("Germany")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time, engines) VALUES "
                                      "('a.com', '', 'Google_USA_English')")));
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("a.com"), {{QStringLiteral("Google_USA_English")}})});
    // Germany is chosen while the key sits in the USA, because an assignment to the area already
    // shown would write nothing and so could not fail.
    choose(dialog, QStringLiteral("Google_USA_English"), QStringLiteral("Germany"));
    QTreeWidget *list = formChild<QTreeWidget>(dialog, "treeWidgetProxiesList");
    list->topLevelItem(0)->setSelected(true);
    // Both snapshots are taken before writing is blocked, and the secrets are included, since a
    // refused change must not drop a password either.
    const QStringList before = m_db->snapshot();
    const QMap<QString, QString> secrets = m_db->env().secrets().entries();

    // Writing stays blocked until this object goes out of scope at the end of the test, so the
    // comparisons below read the database while it is still in that state.
    DbSeams::BlockedWrites blocked(m_db->db()->database(), m_db->path(), failure);
    // Without this check a block that did not take hold would show up as a confusing failure
    // further down.
    QVERIFY(blocked.isBlocked());
    // Questions are static boxes; the new proxy's form and the failure's box
    // run through the dialog seam.
    ModalBoxAnswerer questions(QMessageBox::Yes);
    // Serves two kinds of dialog: it fills in and submits the form for a new proxy, and it answers
    // any other dialog, such as the failure box, with OK.
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *add = qobject_cast<DialogAddProxy *>(dialog);
        if (!add)
            return int(QMessageBox::Ok);
        formChild<QLineEdit>(*add, "lineEditAddress")->setText(QStringLiteral("10.0.0.9"));
        click(*add, "pushButtonAdd");
        return add->result();
    });
    click(dialog, qPrintable(button));

    QCOMPARE(answerer.titles(), QStringList{title});
    QVERIFY2(answerer.texts().constFirst().contains(QLatin1String("Nothing was changed")),
             qPrintable(answerer.texts().constFirst()));
    QCOMPARE(m_db->snapshot(), before);
    QCOMPARE(m_db->env().secrets().entries(), secrets);
    QCOMPARE(rowsOf(list), (QStringList{"10.0.0.1|80|USA|u|********", "10.0.0.2|80|Germany||"}));
    // The row still shows the USA although Germany was chosen, so the dialog does not show an
    // assignment that was not stored.
    QCOMPARE(areaOfRow(dialog, QStringLiteral("Google_USA_English")), QStringLiteral("USA"));
}

void TestProxyDialogs::renderBothTabs()
{
    QVERIFY(addProxy(QStringLiteral("192.0.2.10"), 8080, QStringLiteral("USA"),
                     QStringLiteral("www.example.com#Google_USA_English"), QStringLiteral("Customize"),
                     QStringLiteral("Not Check"), QStringLiteral("checker"), QStringLiteral("secret")));
    QVERIFY(addProxy(QStringLiteral("192.0.2.11"), 3128, QStringLiteral("United Kingdom"),
                     QStringLiteral("www.example.com#Bing_United Kingdom_English")));
    QVERIFY(addProxy(QStringLiteral("proxy.example.net"), 80, QStringLiteral("Germany")));
    // The pictures are meant to be looked at, so the data mixes rows with and without a password,
    // long country names, and engines with and without an area.
    DialogProxyManage dialog;
    dialog.setProfileList({profile(QStringLiteral("www.example.com"),
                                   {{QStringLiteral("Google_USA_English"), QStringLiteral("Google_Germany_German"),
                                     QStringLiteral("Yahoo_USA_English"), QStringLiteral("Bing_United Kingdom_English"),
                                     QStringLiteral("Ask_USA_English"), QStringLiteral("AOL_USA_English")}}),
                           profile(QStringLiteral("shop.example.org"), {})});
    dialog.show();
    // Grabbing waits until the window system has really shown the window.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = formChild<QTabWidget>(dialog, "tabWidget");
    for (int tab = 0; tab < 2; ++tab) {
        tabs->setCurrentIndex(tab);
        const QImage image = dialog.grab().toImage();
        // On a screen with scaling the picture has more pixels than the widget has units: at a
        // ratio of 2, a width of 800 gives 1600.
        QCOMPARE(image.size(), dialog.size() * image.devicePixelRatio());
        QVERIFY(image.save(QDir::current().absoluteFilePath(QStringLiteral("tst_proxydialogs_tab%1.png").arg(tab))));
    }
    DialogAddProxy add;
    add.show();
    QVERIFY(QTest::qWaitForWindowExposed(&add));
    // Typed so that the picture shows how the field masks its content.
    formChild<QLineEdit>(add, "lineEditPassword")->setText(QStringLiteral("secret"));
    QVERIFY(add.grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_proxydialogs_add.png"))));
}

void TestProxyDialogs::passwordsNeverInClearWithTheSystemKeychain()
{
    // Declared first and so destroyed last: the guards below still use it when they clean up, and
    // they run in reverse order of declaration.
    KeychainSecretStore keychain;
    POLLWICK_REQUIRE_SECRET_SERVICE(keychain);
    // The dialogs use whichever store is the current instance, so from here on they work with the
    // system's keychain and not with the fixture's store.
    SecretStore::setInstance(&keychain);
    // A guard and not a last statement, because a failing check returns early and later tests
    // would otherwise keep a pointer to a destroyed store.
    const auto restore = qScopeGuard([this] { SecretStore::setInstance(&m_db->env().secrets()); });

    // Everything the program logs, debug lines included.
    static QStringList logged;
    // The list is static because the message handler must be a plain function, and a lambda
    // converts to one just when it captures nothing. Being static, it has to be emptied by hand.
    logged.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*=true"));
    // Keeps the former handler for the guard below. Until then messages are collected and not
    // printed.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { logged.append(text); });
    const auto restoreLog = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    });

    // A fresh random value for each run, so a match in a log line or a file can come from nowhere
    // but this import.
    const QString secret = QStringLiteral("pw-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    DialogProxyManage dialog;
    OpenFileAnswerer chooser(
        writeFile(QStringLiteral("proxies.csv"),
                  QStringLiteral("192.0.2.1,8080,USA,,%1\n192.0.2.2,3128,Japan,user,%1x\n").arg(secret).toLatin1()));
    ModalBoxAnswerer boxes;
    click(dialog, "pushButtonImportProxyFromFile");
    // The real keychain outlives the test, so the entry must be removed even when one of the
    // checks below fails.
    const auto removeSecrets = qScopeGuard([&keychain] { keychain.remove(StoredProxyPasswords::entry()); });

    // The line has an empty user name before the password, and the value still has to be found
    // under its address and port.
    QCOMPARE(StoredProxyPasswords::read(keychain).value(name(QStringLiteral("192.0.2.1"), 8080)), secret);
    // The list again, as a new dialog reads it.
    DialogProxyManage reopened;
    const QStringList cells = rowsOf(formChild<QTreeWidget>(reopened, "treeWidgetProxiesList"));
    QCOMPARE(cells, (QStringList{"192.0.2.1|8080|USA||********", "192.0.2.2|3128|Japan|user|********"}));
    // Without any log line the loop below would pass without having checked anything.
    QVERIFY(!logged.isEmpty());
    for (const QString &line : std::as_const(logged))
        QVERIFY2(!line.contains(secret), qPrintable(line));
    m_db->reopen();
    // Walks the fixture's whole folder, hidden files and subfolders included, so files that lie
    // beside the database are searched as well.
    QDirIterator files(m_db->env().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The import file holds the passwords in clear because the test wrote them there itself.
        if (file.fileName().endsWith(QLatin1String(".csv")))
            continue;
        // The second proxy's password is the same text with an "x" added, so one search finds
        // either of them.
        QVERIFY2(!file.readAll().contains(secret.toLatin1()), qPrintable(file.fileName()));
    }
}

QTEST_MAIN(TestProxyDialogs)
#include "tst_proxydialogs.moc"
