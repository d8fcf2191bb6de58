// The profile categories dialog (it writes the rank database itself) and the
// list order dialog (its results after dragging, revisits and OK).

#include "dialogs/DialogManageProfileCategory.h"
#include "dialogs/DialogReorderManager.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QStringList column(const QTableWidget *table, int col)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells.append(table->item(row, col) ? table->item(row, col)->text() : QString());
    return cells;
}

// Moves a row as a drag within the list does, the current item staying.
void drag(QListWidget *list, int from, int to)
{
    QVERIFY(list->model()->moveRow(QModelIndex(), from, QModelIndex(), to > from ? to + 1 : to));
}

// Answers text and item inputs with `text` (empty: cancelled) and boxes with `button`.
DialogAnswerer::Answer answering(const QString &text, QMessageBox::StandardButton button = QMessageBox::Yes)
{
    return [text, button](QDialog *dialog) {
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            if (text.isNull())
                return int(QDialog::Rejected);
            input->setTextValue(text);
            return int(QDialog::Accepted);
        }
        return int(button);
    };
}

} // namespace

class TestCategoryOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addCategory_data();
    void addCategory();
    void removeCategoryClearsItsProfiles();
    void addAndRemoveProfiles();
    void refusals();
    void writesThatFailChangeNothing_data();
    void writesThatFailChangeNothing();
    void orderAfterDraggingProfiles();
    void keywordOrdersFollowTheirProfiles();
    void storedOrderAndNote_data();
    void storedOrderAndNote();
    void pictures();

private:
    void addProfile(const QString &url, const QString &category, const QStringList &keywords = {});
    QTableWidget *profiles(QDialog *dialog) const
    {
        return dialog->findChild<QTableWidget *>(QStringLiteral("tableWidgetProfileList"));
    }
    QTableWidget *categories(QDialog *dialog) const
    {
        return dialog->findChild<QTableWidget *>(QStringLiteral("tableWidgetCategoryList"));
    }
    void click(QDialog *dialog, const char *name) const
    {
        if (auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name)))
            button->click();
        else
            QFAIL(name);
    }

    std::unique_ptr<RankDbFixture> m_db;
};

void TestCategoryOrder::init()
{
    m_db = std::make_unique<RankDbFixture>();
    ProgramOptions::instance()->setSortProfileListBy(0);
}

void TestCategoryOrder::cleanup()
{
    m_db.reset();
}

void TestCategoryOrder::addProfile(const QString &url, const QString &category, const QStringList &keywords)
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects(pro_url, category) VALUES(?, ?)"), {url, category}));
    for (int i = 0; i < keywords.size(); ++i) {
        // Stored sort ids run backwards, so the customised order differs from name order.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO keywords(pro_id, keyword_name, sort_id) VALUES(?, ?, ?)"),
                           {url, keywords.at(i), int(keywords.size()) - i}));
    }
}

void TestCategoryOrder::addCategory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    const QString existing = QStringLiteral("News");
    QTest::newRow("trimmed") << QStringLiteral("  Shops \t") << QStringList{existing, "Shops"};
    QTest::newRow("existing") << existing << QStringList{existing};
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringList{existing};
    QTest::newRow("cancelled") << QString() << QStringList{existing};
    QTest::newRow("markup and quotes") << QStringLiteral("<b>\"x'</b>") << QStringList{existing, "<b>\"x'</b>"};
    const QString longName(10000, QLatin1Char('c'));
    QTest::newRow("10,000 characters") << longName << QStringList{existing, longName};
}

void TestCategoryOrder::addCategory()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO category(category) VALUES('News')")));
    DialogManageProfileCategory dialog;
    DialogAnswerer answerer(answering(typed));
    click(&dialog, "toolButtonAddCategory");
    QCOMPARE(answerer.titles(), QStringList{"Add Category"});
    QCOMPARE(m_db->texts(QStringLiteral("SELECT category FROM category ORDER BY id")), stored);
    // The table is read again either way.
    QCOMPARE(column(categories(&dialog), 0).size(), stored.size());
}

void TestCategoryOrder::removeCategoryClearsItsProfiles()
{
    const QString name = QStringLiteral("<i>Shops</i>");
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO category(category) VALUES(?), ('News')"), {name}));
    addProfile(QStringLiteral("a.com"), name);
    addProfile(QStringLiteral("b.com"), name);
    addProfile(QStringLiteral("c.com"), name);
    addProfile(QStringLiteral("d.com"), QStringLiteral("News"));
    DialogManageProfileCategory dialog;
    QCOMPARE(column(categories(&dialog), 0), (QStringList{"<i>Shops</i>", "News"}));
    QCOMPARE(column(categories(&dialog), 1), (QStringList{"3", "1"}));
    // Both rows selected, the first current: only the current one goes.
    categories(&dialog)->selectAll();
    categories(&dialog)->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    {
        DialogAnswerer answerer(answering(QString(), QMessageBox::No));
        click(&dialog, "toolButtonRemoveCategory");
        QCOMPARE(answerer.texts(),
                 QStringList{"Do you really want to remove this category: <b>&lt;i&gt;Shops&lt;/i&gt;</b> ?"});
    }
    QCOMPARE(column(categories(&dialog), 0).size(), 2);
    {
        DialogAnswerer answerer(answering(QString(), QMessageBox::Yes));
        click(&dialog, "toolButtonRemoveCategory");
    }
    QCOMPARE(column(categories(&dialog), 0), QStringList{"News"});
    QCOMPARE(column(profiles(&dialog), 1), (QStringList{"", "", "", "News"}));
    QCOMPARE(m_db->texts(QStringLiteral("SELECT category FROM category")), QStringList{"News"});
}

void TestCategoryOrder::addAndRemoveProfiles()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO category(category) VALUES('News'), ('Shops')")));
    addProfile(QStringLiteral("a.com"), QString());
    addProfile(QStringLiteral("b.com"), QStringLiteral("News"));
    addProfile(QStringLiteral("c.com"), QString());
    DialogManageProfileCategory dialog;
    QTableWidget *table = profiles(&dialog);
    table->selectRow(0);
    table->setCurrentCell(1, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    {
        DialogAnswerer answerer(answering(QStringLiteral("Shops")));
        click(&dialog, "pushButtonAddToCategory");
        QCOMPARE(answerer.titles(), QStringList{"Add to Category"});
    }
    QCOMPARE(column(table, 1), (QStringList{"Shops", "Shops", ""}));
    QCOMPARE(column(categories(&dialog), 1), (QStringList{"0", "2"}));

    // Cancelling the choice still reads both tables again (the selection goes).
    table->selectRow(2);
    {
        DialogAnswerer answerer(answering(QString()));
        click(&dialog, "pushButtonAddToCategory");
    }
    QCOMPARE(column(table, 1), (QStringList{"Shops", "Shops", ""}));
    QVERIFY(table->selectedItems().isEmpty());

    table->selectRow(1);
    {
        DialogAnswerer answerer(answering(QString(), QMessageBox::No));
        click(&dialog, "pushButtonRemoveFromCategory");
    }
    QCOMPARE(column(table, 1), (QStringList{"Shops", "Shops", ""}));
    {
        DialogAnswerer answerer(answering(QString(), QMessageBox::Yes));
        click(&dialog, "pushButtonRemoveFromCategory");
        QCOMPARE(answerer.texts(), QStringList{"Do you really want to remove these profiles from category?"});
    }
    QCOMPARE(column(table, 1), (QStringList{"Shops", "", ""}));
    QCOMPARE(SqlDb::instance()->countProfilesInCategory(QStringLiteral("Shops")), 1);
}

void TestCategoryOrder::refusals()
{
    addProfile(QStringLiteral("a.com"), QString());
    DialogManageProfileCategory dialog;
    DialogAnswerer answerer(answering(QStringLiteral("x")));
    click(&dialog, "pushButtonAddToCategory");
    click(&dialog, "pushButtonRemoveFromCategory");
    click(&dialog, "toolButtonRemoveCategory");
    profiles(&dialog)->selectRow(0);
    click(&dialog, "pushButtonAddToCategory");
    QCOMPARE(answerer.texts(),
             (QStringList{"Please select some profiles first!", "Please select some profiles first!",
                          "Please select a category first!",
                          "There are not any categories yet, please add some categories in the right side first!"}));
    // No chooser was opened.
    QCOMPARE(answerer.dialogs().count(QStringLiteral("QInputDialog")), 0);
    // Close ends it rejected.
    dialog.show();
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestCategoryOrder::writesThatFailChangeNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("failure"); // a seam, or "part-way": b.com's row is refused
    QTest::addColumn<QString>("title");

    const struct
    {
        const char *button;
        const char *title;
    } commands[] = {{"toolButtonAddCategory", "Add Category Failed"},
                    {"toolButtonRemoveCategory", "Remove Category Failed"},
                    {"pushButtonAddToCategory", "Add to Category Failed"},
                    {"pushButtonRemoveFromCategory", "Remove from Category Failed"}};
    for (const auto &command : commands) {
        for (const char *failure : {"read-only", "locked", "part-way"}) {
            // Adding a category writes one row only.
            if (qstrcmp(failure, "part-way") == 0 && qstrcmp(command.button, "toolButtonAddCategory") == 0)
                continue;
            QTest::addRow("%s, %s", command.button, failure) << command.button << failure << command.title;
        }
    }
}

void TestCategoryOrder::writesThatFailChangeNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, failure);
    QFETCH(QString, title);

    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO category(category) VALUES('News'), ('Shops')")));
    addProfile(QStringLiteral("a.com"), QStringLiteral("Shops"));
    addProfile(QStringLiteral("b.com"), QStringLiteral("Shops"));
    addProfile(QStringLiteral("c.com"), QString());
    DialogManageProfileCategory dialog;
    profiles(&dialog)->selectRow(0);
    profiles(&dialog)->setCurrentCell(1, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    categories(&dialog)->setCurrentCell(1, 0);
    QCOMPARE(categories(&dialog)->item(1, 0)->text(), QStringLiteral("Shops"));

    const QStringList before = m_db->snapshot();
    std::unique_ptr<DbSeams::BlockedWrites> blocked;
    if (failure == QLatin1String("part-way")) {
        QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF category ON projects WHEN "
                                          "NEW.pro_url = 'b.com' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    } else {
        blocked = std::make_unique<DbSeams::BlockedWrites>(m_db->db()->database(), m_db->path(), failure);
        QVERIFY(blocked->isBlocked());
    }
    DialogAnswerer answerer(
        answering(button == QLatin1String("toolButtonAddCategory") ? QStringLiteral("Toys") : QStringLiteral("News")));
    click(&dialog, qPrintable(button));
    QCOMPARE(answerer.titles().constLast(), title);
    QVERIFY2(answerer.texts().constLast().contains(QLatin1String("Nothing was changed")),
             qPrintable(answerer.texts().constLast()));
    blocked.reset();
    QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse")));
    QCOMPARE(m_db->snapshot(), before);
    // The tables show what is stored.
    QCOMPARE(column(categories(&dialog), 0), (QStringList{"News", "Shops"}));
    QCOMPARE(column(profiles(&dialog), 1), (QStringList{"Shops", "Shops", ""}));
}

void TestCategoryOrder::orderAfterDraggingProfiles()
{
    addProfile(QStringLiteral("a.com"), QString(), {"a1", "a2"});
    addProfile(QStringLiteral("b.com"), QString(), {"b1"});
    addProfile(QStringLiteral("c.com"), QString(), {"c2", "c1"});
    DialogReorderManager dialog;
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("listWidgetProfilesList"));
    drag(list, 2, 0);
    QCOMPARE(dialog.profileOrder(), (QStringList{"c.com", "a.com", "b.com"}));
    const QHash<int, QStringList> orders = dialog.keywordOrders();
    QCOMPARE(orders.size(), 3);
    // Name order while the customised order is not in use.
    QCOMPARE(orders.value(0), (QStringList{"c1", "c2"}));
    QCOMPARE(orders.value(1), (QStringList{"a1", "a2"}));
    QCOMPARE(orders.value(2), QStringList{"b1"});
}

void TestCategoryOrder::keywordOrdersFollowTheirProfiles()
{
    addProfile(QStringLiteral("a.com"), QString(), {"a1", "a2", "a3"});
    addProfile(QStringLiteral("b.com"), QString(), {"b1", "b2"});
    DialogReorderManager dialog;
    auto *profileList = dialog.findChild<QListWidget *>(QStringLiteral("listWidgetProfilesList"));
    auto *keywordList = dialog.findChild<QListWidget *>(QStringLiteral("listWidgetKeywordsList"));
    profileList->setCurrentRow(0);
    QCOMPARE(itemsOf(keywordList), (QStringList{"a1", "a2", "a3"}));
    drag(keywordList, 2, 0);
    // Leaving A records its arrangement; coming back shows the stored order.
    profileList->setCurrentRow(1);
    QCOMPARE(dialog.keywordOrders().value(0), (QStringList{"a3", "a1", "a2"}));
    profileList->setCurrentRow(0);
    QCOMPARE(itemsOf(keywordList), (QStringList{"a1", "a2", "a3"}));
    drag(keywordList, 0, 1);
    // A dragged below B keeps its own order; OK records what the list shows.
    drag(profileList, 0, 1);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.profileOrder(), (QStringList{"b.com", "a.com"}));
    QCOMPARE(dialog.keywordOrders().value(1), (QStringList{"a2", "a1", "a3"}));
    QCOMPARE(dialog.keywordOrders().value(0), (QStringList{"b1", "b2"}));
}

void TestCategoryOrder::storedOrderAndNote_data()
{
    QTest::addColumn<int>("sortBy");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("noteShown");
    QTest::newRow("creation order") << 0 << QStringList{"k1", "k2", "k3"} << true;
    QTest::newRow("by URL") << 1 << QStringList{"k1", "k2", "k3"} << true;
    QTest::newRow("customised") << 2 << QStringList{"k3", "k2", "k1"} << false;
}

void TestCategoryOrder::storedOrderAndNote()
{
    QFETCH(int, sortBy);
    QFETCH(QStringList, order);
    QFETCH(bool, noteShown);
    ProgramOptions::instance()->setSortProfileListBy(sortBy);
    addProfile(QStringLiteral("a.com"), QString(), {"k1", "k2", "k3"});
    DialogReorderManager dialog;
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelSortNote"))->isVisible(), noteShown);
    QCOMPARE(dialog.keywordOrders().value(0), order);
    dialog.findChild<QListWidget *>(QStringLiteral("listWidgetProfilesList"))->setCurrentRow(0);
    QCOMPARE(itemsOf(dialog.findChild<QListWidget *>(QStringLiteral("listWidgetKeywordsList"))), order);
}

void TestCategoryOrder::pictures()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO category(category) VALUES('News')")));
    addProfile(QStringLiteral("www.example.com"), QStringLiteral("News"), {"alpha", "beta"});
    addProfile(QStringLiteral("shop.example.org"), QString(), {"gamma"});
    DialogManageProfileCategory categoriesDialog;
    categoriesDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&categoriesDialog));
    QVERIFY(categoriesDialog.grab().save(QStringLiteral("categories.png")));
    DialogReorderManager orderDialog;
    orderDialog.show();
    orderDialog.findChild<QListWidget *>(QStringLiteral("listWidgetProfilesList"))->setCurrentRow(0);
    QVERIFY(QTest::qWaitForWindowExposed(&orderDialog));
    QVERIFY(orderDialog.grab().save(QStringLiteral("listorder.png")));
}

QTEST_MAIN(TestCategoryOrder)
#include "tst_categoryorder.moc"
