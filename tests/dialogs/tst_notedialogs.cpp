/*
 * Drives the dialogs that add, edit, remove and show a profile's note for a day, and checks each
 * result against the rows in the database. Every test starts from the same two profiles and three
 * rank rows made in init, and prepareDay then brings the day into a starting state. A note lives
 * in the note table, while keyword notes live in the engines table and are gathered into a day's
 * note when that day is shown. The dialogs block while open, so a test sets up its answerer before
 * it starts the action.
 */
#include "dialogs/DialogAddNodeNote.h"
#include "dialogs/DialogManageNote.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "support/DialogAnswerer.h"
#include "support/ModalBoxAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/TestClock.h"
#include "views/KeywordNode.h"
#include "views/MyCalendar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace {

const QString kSite = QStringLiteral("http://shop.example/");
// Holds an ampersand, quotes and a tag, so a label that takes the URL as markup without escaping
// it would show something else.
const QString kOther = QStringLiteral("http://b.example/?a=1&b=\"<i>\"");
const QDate kDay(2024, 2, 29);
// Must name the same day as kDay: the dialogs take the date, the database rows hold this text.
const QString kDayText = QStringLiteral("2024-02-29");
// The two keyword notes of the day as the manager joins them: one line for each keyword, made of
// the keyword, a colon and its note.
const QString kGathered = QStringLiteral("blue shoes: new title\nred shoes: links");

// What the day holds before the flow runs.
enum class Start { Nothing, Note, EmptyNote, KeywordNotes };

// Tells a missing note from an emptied one: no row gives an empty list, an emptied row gives a
// list with one empty text. A second row for the same day would show as a second entry.
QStringList notesOf(const RankDbFixture &db, const QString &url, const QString &day)
{
    return db.texts(QStringLiteral("SELECT content FROM note WHERE pro_url=? AND create_date=? ORDER BY id"),
                    {url, day});
}

QTextEdit *noteView(const DialogManageNote &dialog)
{
    return dialog.findChild<QTextEdit *>(QStringLiteral("textEditNoteContent"));
}

} // namespace

// Qt Test runs init and cleanup around every data row, so a note stored by one row is gone before
// the next.
class TestNoteDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noteFlows_data();
    void noteFlows();
    void notesStayPlainText_data();
    void notesStayPlainText();
    void markedDays();
    void emptiedNoteShowsTheKeywordNotes();
    void okAndCloseBothReject_data();
    void okAndCloseBothReject();
    void profileListAndSelection();
    void noProfileStoresNothing();
    void languageChangeRestoresTheFormTexts();
    void chartPointNoteActions_data();
    void chartPointNoteActions();
    void renderedDialogs();

private:
    void addProfile(const QString &url);
    void prepareDay(Start start);

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
};

void TestNoteDialogs::init()
{
    m_db = std::make_unique<RankDbFixture>();
    // Holds the time at noon on 31 March 2024, so that the tests do not depend on the day they are
    // run.
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    addProfile(kSite);
    addProfile(kOther);
    // Checks of the day and the day after; only the day's notes are gathered.
    QVERIFY(m_db->addRankRow(kSite, QStringLiteral("blue shoes"), QStringLiteral("Google_USA_English"),
                             QStringLiteral("2024-02-29 08:00:00"), 3));
    // This row and the next lie one second apart on either side of midnight, so a gathering that
    // took in too much of the following day would show at once. prepareDay finds the rows again by
    // these times.
    QVERIFY(m_db->addRankRow(kSite, QStringLiteral("red shoes"), QStringLiteral("Google_USA_English"),
                             QStringLiteral("2024-02-29 23:59:59"), 0));
    QVERIFY(m_db->addRankRow(kSite, QStringLiteral("blue shoes"), QStringLiteral("Google_USA_English"),
                             QStringLiteral("2024-03-01 00:00:00"), -1));
}

void TestNoteDialogs::cleanup()
{
    // The factory is set on the class and not on one node, so a factory left in place would reach
    // the tests that follow.
    KeywordNode::setNoteDialogFactory({});
    m_clock.reset();
    m_db.reset();
}

void TestNoteDialogs::addProfile(const QString &url)
{
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(m_db->db()->addProject(&project));
}

// Brings the day into a starting state on top of the rows from init. The states write to different
// places, a note row or the rank rows, so a test may call this twice to combine an emptied note
// with keyword notes.
void TestNoteDialogs::prepareDay(Start start)
{
    switch (start) {
    case Start::Nothing:
        break;
    case Start::Note:
        QVERIFY(m_db->db()->addNote(kSite, kDayText, QStringLiteral("old")));
        break;
    case Start::EmptyNote:
        // The row exists but its content is empty. That is not the same as a day without a row,
        // and the flows treat the two differently.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO note(pro_url, create_date, content) VALUES(?, ?, '')"),
                           {kSite, kDayText}));
        break;
    case Start::KeywordNotes:
        // The pattern picks the row of 08:00:00, which is "blue shoes". The next one picks
        // 23:59:59, "red shoes", and the last one the row of the following day, which must stay
        // out of kGathered.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE engines SET note='new title' WHERE nup_time LIKE '2024-02-29 08%'")));
        QVERIFY(m_db->exec(QStringLiteral("UPDATE engines SET note='links' WHERE nup_time LIKE '2024-02-29 23%'")));
        QVERIFY(m_db->exec(QStringLiteral("UPDATE engines SET note='next day' WHERE nup_time LIKE '2024-03-01%'")));
        break;
    }
}

// Each row names a flow, the state of the day before it, the button pressed and the text typed,
// then what must come out: the return value, the note rows, the titles in order and the text the
// editor opened with.
void TestNoteDialogs::noteFlows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("answer");
    // No value means the editor is left as it opened; an empty text means its content is deleted.
    // The two differ for an edit, as the rows "edit pressed OK unchanged" and "edit emptied" show.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QStringList>("titles"); // of the boxes and dialogs, in order
    QTest::addColumn<QString>("preset");     // in the editor of an edit

    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    const QStringList none;
    const QString add = QStringLiteral("add");
    const QString edit = QStringLiteral("edit");
    const QString remove = QStringLiteral("remove");
    const auto text = [](const char *t) { return std::optional<QString>(QString::fromUtf8(t)); };
    const std::optional<QString> untouched;

    QTest::newRow("add on a free day") << add << int(Start::Nothing) << ok << text("first") << true
                                       << QStringList{"first"} << QStringList{"Add Note"} << QString();
    QTest::newRow("add of blanks and line breaks") << add << int(Start::Nothing) << ok << text(" \n ") << true
                                                   << QStringList{" \n "} << QStringList{"Add Note"} << QString();
    // An empty text is not stored. The box says so and the note dialog opens again, which is why
    // "Add Note" stands twice among the titles.
    QTest::newRow("add of nothing refused, then cancelled")
        << add << int(Start::Nothing) << ok << text("") << false << none
        << QStringList{"Add Note", "Empty Content", "Add Note"} << QString();
    QTest::newRow("add cancelled") << add << int(Start::Nothing) << cancel << text("x") << false << none
                                   << QStringList{"Add Note"} << QString();
    // The note dialog opens all the same; the refusal comes only after OK, and the old note stays.
    QTest::newRow("add on a day with a note") << add << int(Start::Note) << ok << text("x") << false
                                              << QStringList{"old"} << QStringList{"Add Note"} << QString();
    // An emptied row still counts as the day's note, so adding is refused and the row stays empty.
    QTest::newRow("add on a day with an emptied note") << add << int(Start::EmptyNote) << ok << text("x") << false
                                                       << QStringList{""} << QStringList{"Add Note"} << QString();
    // Selecting the day has already written the gathered text as a note row, so the add meets an
    // existing note and is refused.
    QTest::newRow("add on a day with keyword notes only: showing the day stored them")
        << add << int(Start::KeywordNotes) << ok << text("x") << false << QStringList{kGathered}
        << QStringList{"Add Note"} << QString();
    QTest::newRow("edit") << edit << int(Start::Note) << ok << text("changed") << true << QStringList{"changed"}
                          << QStringList{"Edit Note"} << "old";
    // Pressing OK counts as a change even when the text is the same, so the result is true.
    QTest::newRow("edit pressed OK unchanged") << edit << int(Start::Note) << ok << untouched << true
                                               << QStringList{"old"} << QStringList{"Edit Note"} << "old";
    // Unlike an add, an edit may store an empty text. The row is kept with empty content and is
    // not removed.
    QTest::newRow("edit emptied") << edit << int(Start::Note) << ok << text("") << true << QStringList{""}
                                  << QStringList{"Edit Note"} << "old";
    QTest::newRow("edit cancelled") << edit << int(Start::Note) << cancel << text("x") << false << QStringList{"old"}
                                    << QStringList{"Edit Note"} << "old";
    QTest::newRow("edit of an emptied note presets nothing")
        << edit << int(Start::EmptyNote) << ok << text("again") << true << QStringList{"again"}
        << QStringList{"Edit Note"} << QString();
    QTest::newRow("edit of gathered keyword notes") << edit << int(Start::KeywordNotes) << ok << text("mine") << true
                                                    << QStringList{"mine"} << QStringList{"Edit Note"} << kGathered;
    // The dialog opens with an empty editor, but there is no row to change. The typed text is
    // dropped and the result is false.
    QTest::newRow("edit without a note") << edit << int(Start::Nothing) << ok << text("x") << false << none
                                         << QStringList{"Edit Note"} << QString();
    QTest::newRow("remove") << remove << int(Start::Note) << int(QMessageBox::Yes) << untouched << true << none
                            << QStringList{"Remove Note"} << QString();
    QTest::newRow("remove answered No") << remove << int(Start::Note) << int(QMessageBox::No) << untouched << false
                                        << QStringList{"old"} << QStringList{"Remove Note"} << QString();
    QTest::newRow("remove an emptied note") << remove << int(Start::EmptyNote) << int(QMessageBox::Yes) << untouched
                                            << true << none << QStringList{"Remove Note"} << QString();
    // The question is asked even without a note; Yes then finds nothing to remove, and the result
    // is false.
    QTest::newRow("remove without a note") << remove << int(Start::Nothing) << int(QMessageBox::Yes) << untouched
                                           << false << none << QStringList{"Remove Note"} << QString();
    // The removal succeeds, but the manager then shows the day again, and with no note row left it
    // gathers and stores the keyword notes once more.
    QTest::newRow("remove on a day with keyword notes: they are gathered again")
        << remove << int(Start::KeywordNotes) << int(QMessageBox::Yes) << untouched << true << QStringList{kGathered}
        << QStringList{"Remove Note"} << QString();
}

void TestNoteDialogs::noteFlows()
{
    QFETCH(QString, operation);
    QFETCH(int, start);
    QFETCH(int, answer);
    QFETCH(std::optional<QString>, typed);
    QFETCH(bool, changed);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, titles);
    QFETCH(QString, preset);

    // The state has to be in place before the date is selected below, since selecting it shows the
    // day and may store gathered notes.
    prepareDay(Start(start));
    DialogManageNote dialog;
    dialog.setNoteType(QStringLiteral("Profile"));
    dialog.setCurrentProfile(kSite);
    dialog.setSelectedDate(kDay);
    QCOMPARE(dialog.selectedDateText(), kDayText);

    ModalBoxAnswerer answerer{QMessageBox::StandardButton(answer)};
    answerer.setTypedText(typed);
    QStringList presets;
    // Runs while a box or dialog is open, the only time its editor and label can be looked at. A
    // message box fails the cast and is passed over.
    answerer.setWhileOpen([&](const ModalBoxAnswerer::Box &) {
        if (auto *note = qobject_cast<DialogAddNodeNote *>(QApplication::activeModalWidget())) {
            presets.append(note->noteText());
            const QString label = note->findChild<QLabel *>(QStringLiteral("labelNodeDetails"))->text();
            QVERIFY2(label.contains(QStringLiteral("<b>%1</b>").arg(kDayText)), qPrintable(label));
        }
    });
    bool result = false;
    if (operation == QLatin1String("add"))
        result = dialog.addProfileNote();
    else if (operation == QLatin1String("edit"))
        result = dialog.editProfileNote();
    else
        result = dialog.removeProfileNote();

    QCOMPARE(result, changed);
    QCOMPARE(notesOf(*m_db, kSite, kDayText), notes);
    QStringList seen;
    for (const ModalBoxAnswerer::Box &box : answerer.boxes())
        seen.append(box.title);
    QCOMPARE(seen, titles);
    // The note dialog can open more than once in a flow, so only the first preset is compared, the
    // one taken from the stored note.
    if (operation == QLatin1String("edit") && !presets.isEmpty())
        QCOMPARE(presets.first(), preset);
    // The manager shows what the day holds now.
    QCOMPARE(noteView(dialog)->toPlainText(), notes.value(0));
    // Nothing reached the other profile.
    QCOMPARE(m_db->value(QStringLiteral("SELECT count(*) FROM note WHERE pro_url<>?"), {kSite}).toInt(), 0);
}

// The notes hold text that looks like markup. A text view that took it for rich text would drop
// the tags, so "<b>moved</b>" would read back as "moved".
void TestNoteDialogs::notesStayPlainText_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("note");

    QTest::newRow("an image tag") << kSite << "<img src=\"/etc/hostname\"> see";
    QTest::newRow("a bold tag first") << kSite << "<b>moved</b> the menu\nand & \"quotes\"";
    QTest::newRow("100,000 characters") << kSite << QString(100000, QLatin1Char('<'));
    QTest::newRow("a profile URL with markup characters") << kOther << "<i>x</i>";
}

void TestNoteDialogs::notesStayPlainText()
{
    QFETCH(QString, url);
    QFETCH(QString, note);

    QVERIFY(m_db->db()->addNote(url, kDayText, note));
    DialogManageNote dialog;
    dialog.setCurrentProfile(url);
    dialog.setSelectedDate(kDay);
    QCOMPARE(noteView(dialog)->toPlainText(), note);

    // Edit, then OK on the text as shown: the note stays as it was.
    ModalBoxAnswerer answerer;
    // Filled while the dialog is open and compared after it has closed.
    QString label;
    QString shown;
    answerer.setWhileOpen([&](const ModalBoxAnswerer::Box &) {
        if (auto *edit = qobject_cast<DialogAddNodeNote *>(QApplication::activeModalWidget())) {
            label = edit->findChild<QLabel *>(QStringLiteral("labelNodeDetails"))->text();
            shown = edit->noteText();
        }
    });
    QVERIFY(dialog.editProfileNote());
    QCOMPARE(shown, note);
    // The URL is escaped inside the label's own bold tags, so the row with kOther passes only when
    // its ampersand, quotes and angle brackets show as plain characters.
    QVERIFY2(label.contains(QStringLiteral("<b>%1</b>").arg(url.toHtmlEscaped())), qPrintable(label));
    QCOMPARE(notesOf(*m_db, url, kDayText), QStringList{note});
}

void TestNoteDialogs::markedDays()
{
    prepareDay(Start::KeywordNotes);
    QVERIFY(m_db->db()->addNote(kSite, QStringLiteral("2024-03-05"), QStringLiteral("a")));
    // Written straight into the table to get a row with empty content, which is marked like any
    // other note row.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO note(pro_url, create_date, content) VALUES(?, '2024-03-07', '')"),
                       {kSite}));
    QVERIFY(m_db->db()->addNote(kOther, QStringLiteral("2024-03-09"), QStringLiteral("b")));

    DialogManageNote dialog;
    dialog.setCurrentProfile(kSite);
    auto *calendar = dialog.findChild<MyCalendar *>();
    // Note rows (the emptied one too), then the days of keyword notes, once each.
    const QStringList expected{"2024-03-05", "2024-03-07", "2024-02-29", "2024-03-01"};
    // The order is by source and not by date: the note rows come first, then the days of keyword
    // notes. 2024-02-29 has two keyword notes but stands in the list once.
    QCOMPARE(dialog.noteDates(), expected);
    QCOMPARE(calendar->getDates(), expected);

    // A day with nothing: nothing shown, nothing stored, not marked.
    dialog.setSelectedDate(QDate(2024, 3, 20));
    QVERIFY(noteView(dialog)->toPlainText().isEmpty());
    QVERIFY(notesOf(*m_db, kSite, QStringLiteral("2024-03-20")).isEmpty());
    QVERIFY(!calendar->getDates().contains(QStringLiteral("2024-03-20")));

    // The keyword notes of the day after, once shown, became its note.
    dialog.setSelectedDate(QDate(2024, 3, 1));
    QCOMPARE(noteView(dialog)->toPlainText(), QStringLiteral("blue shoes: next day"));
    QCOMPARE(notesOf(*m_db, kSite, QStringLiteral("2024-03-01")), QStringList{"blue shoes: next day"});

    // Choosing another profile replaces the marks, so none of the first profile's four days is
    // left.
    dialog.setCurrentProfile(kOther);
    QCOMPARE(calendar->getDates(), QStringList{"2024-03-09"});
}

// Gathered notes are stored only for a day without a note row. Here an emptied row exists, so the
// gathered text is shown in its place and the row is not overwritten.
void TestNoteDialogs::emptiedNoteShowsTheKeywordNotes()
{
    prepareDay(Start::KeywordNotes);
    prepareDay(Start::EmptyNote);
    DialogManageNote dialog;
    dialog.setCurrentProfile(kSite);
    dialog.setSelectedDate(kDay);
    // Shown, yet the emptied row stays as it is.
    QCOMPARE(noteView(dialog)->toPlainText(), kGathered);
    QCOMPARE(notesOf(*m_db, kSite, kDayText), QStringList{""});
}

void TestNoteDialogs::okAndCloseBothReject_data()
{
    QTest::addColumn<bool>("viaOk");
    QTest::newRow("OK") << true;
    QTest::newRow("window closed") << false;
}

void TestNoteDialogs::okAndCloseBothReject()
{
    QFETCH(bool, viaOk);
    DialogManageNote dialog;
    // exec blocks, so the click is queued first and runs as soon as the dialog's event loop
    // starts.
    QTimer::singleShot(0, &dialog, [&] {
        if (viaOk)
            dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
        else
            dialog.close();
    });
    // OK gives Rejected just as closing the window does, so a caller cannot tell the two apart by
    // the result of exec.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestNoteDialogs::profileListAndSelection()
{
    DialogManageNote dialog;
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxProfile"));
    // The constructor lists every profile.
    QCOMPARE(box->count(), 2);
    // An empty list is ignored and the profiles already listed stay.
    dialog.setProfileList({});
    QCOMPARE(box->count(), 2);

    // A list with entries replaces the old ones and is not added to them.
    dialog.setProfileList({kOther});
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->currentText(), kOther);
    // kSite is no longer in the list, so the selection is cleared; the profile is not added and
    // the old choice is not kept.
    dialog.setCurrentProfile(kSite);
    QCOMPARE(box->currentIndex(), -1);
}

void TestNoteDialogs::noProfileStoresNothing()
{
    // The profiles go before the manager is built, because its constructor fills the profile list.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    DialogManageNote dialog;
    ModalBoxAnswerer answerer;
    // Gives the flows a text to store, so the empty table at the end does not come merely from an
    // empty editor.
    answerer.setTypedText(QStringLiteral("x"));
    QVERIFY(!dialog.addProfileNote());
    QVERIFY(!dialog.editProfileNote());
    QVERIFY(!dialog.removeProfileNote());
    QCOMPARE(m_db->value(QStringLiteral("SELECT count(*) FROM note")).toInt(), 0);
}

// A language change sets the window title and the label back to the form's own texts, so whatever
// a caller had set there is lost. The text in the editor is the user's and must survive.
void TestNoteDialogs::languageChangeRestoresTheFormTexts()
{
    DialogAddNodeNote dialog;
    dialog.setWindowTitle(QStringLiteral("Edit Note"));
    dialog.setEditMode(QStringLiteral("kept"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Note"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelNodeDetails"))->text(),
             QStringLiteral("Add note for this node:"));
    QCOMPARE(dialog.noteText(), QStringLiteral("kept"));
}

// "announced" tells whether the point sends one of its signals and opens the manager afterwards; a
// refused action does neither.
void TestNoteDialogs::chartPointNoteActions_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("noteBefore");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("add") << "add" << false << true << QStringList{"typed"};
    QTest::newRow("add refused") << "add" << true << false << QStringList{"old"};
    QTest::newRow("edit") << "edit" << true << true << QStringList{"typed"};
    QTest::newRow("edit refused") << "edit" << false << false << QStringList{};
    QTest::newRow("remove") << "remove" << true << true << QStringList{};
}

void TestNoteDialogs::chartPointNoteActions()
{
    QFETCH(QString, operation);
    QFETCH(bool, noteBefore);
    QFETCH(bool, announced);
    QFETCH(QStringList, notes);

    if (noteBefore)
        prepareDay(Start::Note);
    KeywordNode point(kDay, nullptr);
    point.setProfileUrl(kSite);
    QSignalSpy added(&point, &KeywordNode::noteAdded);
    QSignalSpy edited(&point, &KeywordNode::noteEdited);
    QSignalSpy removed(&point, &KeywordNode::noteRemoved);
    // Yes answers the question that a removal asks; the note dialog is handled by the second
    // answerer below.
    ModalBoxAnswerer boxes{QMessageBox::Yes};
    // The note is typed into its dialog; the manager itself is shown only
    // after a change.
    DialogAnswerer shown([](QDialog *dialog) {
        auto *note = qobject_cast<DialogAddNodeNote *>(dialog);
        if (!note)
            return int(QDialog::Rejected);
        // Writes straight into the editor before the dialog is accepted, so the flow goes on as if
        // the user had typed the text and pressed OK.
        note->findChild<QTextEdit *>(QStringLiteral("textEditContent"))->setPlainText(QStringLiteral("typed"));
        return int(QDialog::Accepted);
    });
    if (operation == QLatin1String("add"))
        point.addNote();
    else if (operation == QLatin1String("edit"))
        point.editNote();
    else
        point.deleteNote();

    // Counts the three signals together: a change sends exactly one in all, a refused action none.
    QCOMPARE(added.count() + edited.count() + removed.count(), announced ? 1 : 0);
    QStringList dialogs;
    // A removal asks through a box, so no note dialog is expected for it. A refused add or edit
    // opens none either, unlike in the manager, where the note dialog comes up before the refusal.
    if (announced && operation != QLatin1String("remove"))
        dialogs << QStringLiteral("DialogAddNodeNote");
    if (announced)
        dialogs << QStringLiteral("DialogManageNote");
    QCOMPARE(shown.dialogs(), dialogs);
    QCOMPARE(notesOf(*m_db, kSite, kDayText), notes);
}

void TestNoteDialogs::renderedDialogs()
{
    prepareDay(Start::KeywordNotes);
    DialogManageNote manager;
    manager.setCurrentProfile(kSite);
    manager.setSelectedDate(kDay);
    manager.show();
    DialogAddNodeNote note;
    note.setWindowTitle(QStringLiteral("Edit Note"));
    note.setEditMode(kGathered);
    // Both values go into one call of arg, so a percent sign with a digit in the URL could not be
    // taken for the second place. The URL is escaped because the label holds markup.
    note.setLabelText(QStringLiteral("Edit note content for profile <b>%1</b> on date <b>%2</b>:")
                          .arg(kSite.toHtmlEscaped(), kDayText));
    note.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    const QDir out = QDir::current();
    // The casts give both pointers one type, which the braced list needs for the loop.
    for (QWidget *widget : {static_cast<QWidget *>(&manager), static_cast<QWidget *>(&note)}) {
        // The object name becomes the file name, so the two dialogs need different names or the
        // second picture would replace the first.
        const QString path = out.absoluteFilePath(widget->objectName() + QStringLiteral(".png"));
        QVERIFY(widget->grab().save(path));
        qInfo("Rendered to %s", qPrintable(path));
    }
}

QTEST_MAIN(TestNoteDialogs)
#include "tst_notedialogs.moc"
