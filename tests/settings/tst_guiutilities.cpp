/*
 * Checks the helpers that open links and files, run dialogs, show message boxes, ask for an item
 * and ready an export folder, with no real desktop or user taking part. What would be opened goes
 * to one catcher, whose list is emptied before every test and data row. The user's part is played
 * by zero timers, a dialog runner or answerer objects, which have to be in place before the
 * blocking call they answer. The temporary environment lasts for the whole run, so rows that
 * create folders keep to a folder of their own.
 */
#include "settings/GuiUtilities.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/FolderAnswerer.h"
#include "support/LongTexts.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Stands in for the desktop: records what would have been opened.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order of the calls. Tests compare the whole list or its size, so an entry left from
    // an earlier row would fail the next one.
    QList<QUrl> urls;

public slots:
    // Found by its name "open" through the meta-object, so it has to stay a slot that takes one
    // QUrl; a rename compiles but breaks the handlers.
    void open(const QUrl &url) { urls.append(url); }
};

// Qt Test runs the private slots in the order of their declaration and uses a slot ending in _data
// only to fetch the rows for the test of that name.
class TestGuiUtilities : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void openUrl_data();
    void openUrl();
    void openLocalFile_data();
    void openLocalFile();
    void execDialog();
    void boxesEndAsTheirCloseButtonDoes_data();
    void boxesEndAsTheirCloseButtonDoes();
    void aChoiceShowsALongItemByItsEnds();
    void exportFolderMadeOrChosen_data();
    void exportFolderMadeOrChosen();

private:
    std::unique_ptr<TestEnvironment> m_env;
    // Registered by address as the URL handler, so cleanupTestCase takes the handlers down while
    // it still exists.
    UrlCatcher m_catcher;
};

void TestGuiUtilities::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // Schemes that must be refused are caught too: were ftp or javascript let through by mistake,
    // the URL would land in the catcher and fail the test instead of reaching the desktop.
    for (const char *scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
}

void TestGuiUtilities::init()
{
    // Runs before every data row as well as every test, which lets openLocalFile count on exactly
    // two entries.
    m_catcher.urls.clear();
}

void TestGuiUtilities::cleanupTestCase()
{
    // Has to name the same schemes as initTestCase, or one of them stays routed to the catcher.
    for (const char *scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    m_env.reset();
}

void TestGuiUtilities::openUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opened");

    QTest::newRow("http") << "http://pollwick.example.org/help" << true;
    QTest::newRow("https") << "https://pollwick.example.org/help?a=1#top" << true;
    // QUrl lowers the scheme while parsing, so the URL expected for this row is the one with
    // "https" in small letters.
    QTest::newRow("scheme in capitals") << "HTTPS://pollwick.example.org/" << true;
    QTest::newRow("ftp") << "ftp://pollwick.example.org/file" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("mail") << "mailto:support@pollwick.example.org" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    // Without a scheme the text parses as a relative path, so it is refused although a browser
    // would take it.
    QTest::newRow("no scheme") << "pollwick.example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGuiUtilities::openUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, opened);

    // The leading :: is needed: inside the class the plain name means the test slot, not the
    // function under test.
    QCOMPARE(::openUrl(text), opened);
    // The return value alone is not enough: a refused text must also have left the catcher empty,
    // and an accepted one must arrive once and unchanged.
    if (opened)
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(text)});
    else
        QVERIFY(m_catcher.urls.isEmpty());
}

void TestGuiUtilities::openLocalFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Read as URL text, this path would end at the "#" and open "/data/reports/a" with the
    // fragment "b.pdf".
    QTest::newRow("hash in the name") << "/data/reports/a#b.pdf"
                                      << "/data/reports/a#b.pdf";
    // In URL text "?" would start a query and "%" an escape; in a path both are plain characters
    // of the name.
    QTest::newRow("question mark and percent") << "/data/50%off/what?.csv"
                                               << "/data/50%off/what?.csv";
    QTest::newRow("blanks and accents") << "/data/my reports/caf\u00e9.pdf"
                                        << "/data/my reports/caf\u00e9.pdf";
    QTest::newRow("folder") << "/data/reports/"
                            << "/data/reports/";
    // On Unix a backslash is an ordinary character in a file name, so the helpers have to convert
    // it themselves for this row to pass there.
    QTest::newRow("backslashes become slashes") << "/data\\reports\\a.pdf"
                                                << "/data/reports/a.pdf";
}

void TestGuiUtilities::openLocalFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QVERIFY(::openLocalFile(path));
    QVERIFY(::openLocalPath(path));
    // One entry for each of the two calls above; both functions have to produce the same local
    // URL.
    QCOMPARE(m_catcher.urls.size(), 2);
    for (const QUrl &url : std::as_const(m_catcher.urls)) {
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), expected);
    }
}

void TestGuiUtilities::execDialog()
{
    QDialog dialog;
    // The timer fires once the dialog's event loop runs, so it is queued before the call that
    // blocks. The second round uses the same dialog to show that it can be run again.
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    QCOMPARE(::execDialog(&dialog), int(QDialog::Accepted));
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    QCOMPARE(::execDialog(&dialog), int(QDialog::Rejected));
    // With no dialog to run, the answer is the same as for a cancelled one.
    QCOMPARE(::execDialog(nullptr), int(QDialog::Rejected));

    // An installed runner answers instead of the dialog, until removed.
    QList<QDialog *> handed;
    // The lambda holds a reference to the local list, so the runner must be gone before this
    // function returns.
    setDialogRunner([&handed](QDialog *d) {
        handed.append(d);
        return int(QDialog::Accepted);
    });
    QCOMPARE(::execDialog(&dialog), int(QDialog::Accepted));
    QCOMPARE(handed, QList<QDialog *>{&dialog});
    // An empty runner brings back the real dialog loop, so the timer is needed again; the count of
    // 1 at the end shows that the last call did not reach the runner.
    setDialogRunner({});
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    QCOMPARE(::execDialog(&dialog), int(QDialog::Rejected));
    QCOMPARE(handed.size(), 1);
}

void TestGuiUtilities::boxesEndAsTheirCloseButtonDoes_data()
{
    // The enums travel as int, a type that needs no registration for a column; the test casts them
    // back.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("ending"); // DialogAnswerer::Dismissal
    QTest::addColumn<int>("answer");

    // The program's boxes by their buttons: the finished boxes of the report
    // and export commands, "Exporting Completed", "Quick Print", the notices.
    const struct
    {
        const char *name;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton answer;
    } boxes[] = {
        {"Report Generate Finished! (Open, OK)", QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open,
         QMessageBox::Ok},
        {"Export Finished (Open, OK)", QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open, QMessageBox::Ok},
        {"Exporting Completed (Open, Cancel)", QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Open,
         QMessageBox::Cancel},
        {"Quick Print (Yes, No)", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No},
        {"a notice (OK)", QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok},
    };
    // Five boxes with two endings each give ten rows, with names such as "a notice (OK): Escape".
    for (const auto &box : boxes) {
        for (const auto &[ending, how] : {std::pair{DialogAnswerer::Dismissal::Escape, "Escape"},
                                          std::pair{DialogAnswerer::Dismissal::CloseButton, "close button"}}) {
            QTest::addRow("%s: %s", box.name, how)
                << int(box.buttons) << int(box.defaultButton) << int(ending) << int(box.answer);
        }
    }
}

void TestGuiUtilities::boxesEndAsTheirCloseButtonDoes()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, ending);
    QFETCH(int, answer);

    // Set up before the box, because showMessageBox returns only when the box has ended; the
    // handler ends it by the way of closing that the row names.
    DialogAnswerer user(
        [ending](QDialog *box) { return DialogAnswerer::dismiss(box, DialogAnswerer::Dismissal(ending)); });
    const QMessageBox::StandardButton pressed =
        showMessageBox(nullptr, QMessageBox::Information, QStringLiteral("Title"), QStringLiteral("Text"),
                       QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
    QCOMPARE(int(pressed), answer);
}

void TestGuiUtilities::aChoiceShowsALongItemByItsEnds()
{
    // Two addresses alike but for their ends, longer than the closed list.
    const QString start = LongTexts::veryLongAddress();
    // The two items differ in their last character alone, so a list that cut off the end would
    // draw them alike.
    const QStringList items{start + QStringLiteral("&page=1"), start + QStringLiteral("&page=2")};
    // Filled while the dialog is open and compared after askItem has returned, when the list
    // itself may be gone.
    QImage shown[2];
    DialogAnswerer user([&](QDialog *dialog) {
        // A child counts as visible only when its window is shown, so this has to come before the
        // search for the visible combo box.
        dialog->show();
        QComboBox *list = nullptr;
        for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
            if (box->isVisible())
                list = box;
        }
        // QVERIFY cannot be used in here: on failure it returns without a value, which does not
        // fit a lambda that returns int.
        if (!list)
            return int(QDialog::Rejected);
        // Item 1 is selected last and stays selected, which is why the chosen text is expected to
        // be items.at(1).
        for (int item : {0, 1}) {
            list->setCurrentIndex(item);
            shown[item] = list->grab().toImage();
        }
        // What the user picked is the choice.
        return int(QDialog::Accepted);
    });
    QString chosen;
    QVERIFY(
        askItem(nullptr, QStringLiteral("Choose Profile"), QStringLiteral("Choose a profile to add:"), items, &chosen));
    QCOMPARE(chosen, items.at(1));
    // Checked first, since two null images would compare equal and the next line would then blame
    // the list for a picture that was never taken.
    QVERIFY(!shown[0].isNull());
    QVERIFY2(shown[0] != shown[1], "the closed list shows both items alike");
}

void TestGuiUtilities::exportFolderMadeOrChosen_data()
{
    // "." stands for the row's own root folder, which exists before the call.
    QTest::addColumn<QString>("folder"); // under the temporary folder; "<blocked>" cannot be made
    // A button's value, or -1 for Escape. Rows whose folder can be made give Cancel, but their box
    // must not show at all.
    QTest::addColumn<int>("answer");     // to the box, when it shows
    QTest::addColumn<QString>("chosen"); // the chooser's answer, under the temporary folder; "" cancels
    QTest::addColumn<QString>("ready");  // the answer, under the temporary folder; "" none

    QTest::newRow("missing: made") << "Documents/Pollwick" << int(QMessageBox::Cancel) << ""
                                   << "Documents/Pollwick";
    QTest::newRow("exists") << "." << int(QMessageBox::Cancel) << ""
                            << ".";
    QTest::newRow("cannot be made: given up") << "<blocked>" << int(QMessageBox::Cancel) << ""
                                              << "";
    QTest::newRow("cannot be made: Escape") << "<blocked>" << -1 << ""
                                            << "";
    QTest::newRow("cannot be made: another chosen, made")
        << "<blocked>" << int(QMessageBox::Open) << "elsewhere/reports"
        << "elsewhere/reports";
    QTest::newRow("cannot be made: chooser cancelled") << "<blocked>" << int(QMessageBox::Open) << ""
                                                       << "";
    // Open leads to the chooser, the chooser gives the blocked path again, and the second box is
    // then ended by Escape, so no folder comes back.
    QTest::newRow("cannot be made: the one chosen neither, then given up")
        << "<blocked>" << int(QMessageBox::Open) << "<blocked>"
        << "";
}

void TestGuiUtilities::exportFolderMadeOrChosen()
{
    QFETCH(QString, folder);
    QFETCH(int, answer);
    QFETCH(QString, chosen);
    QFETCH(QString, ready);

    // The rows share one environment; the tag in the name keeps a folder made by one row from
    // being found by another.
    const QString root = m_env->filePath(QStringLiteral("exports-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(root));
    // Lies below a regular file, so creating it fails whatever rights the account running the test
    // has.
    const QString blocked = DbSeams::pathUnderRegularFile(root, QStringLiteral("reports"));
    // Turns a column's text into a path: "<blocked>" gives the blocked path, "" stays empty for
    // "cancelled" or "none", and "." is cleaned to the root itself.
    const auto under = [&](const QString &name) {
        if (name == QLatin1String("<blocked>"))
            return blocked;
        return name.isEmpty() ? QString() : QDir::cleanPath(root + QLatin1Char('/') + name);
    };

    QStringList boxes;
    DialogAnswerer user([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // Recorded before the answer is chosen, so the size is already 1 at the first box and 2 at
        // the second.
        boxes.append(box->text());
        // The second look at a folder that still cannot be made: give up.
        if (answer < 0 || boxes.size() > 1)
            return DialogAnswerer::dismiss(dialog, DialogAnswerer::Dismissal::Escape);
        return answer;
    });
    // Has to exist before readyExportFolder runs, as the chooser may be opened from within that
    // call.
    FolderAnswerer chooser(under(chosen));
    QCOMPARE(readyExportFolder(nullptr, under(folder)), under(ready));

    if (!ready.isEmpty())
        QVERIFY(QFileInfo(under(ready)).isDir());
    // A folder that exists or can be made must be readied without a question; the checks below
    // concern the box alone.
    if (folder != QLatin1String("<blocked>")) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(user.titles().value(0), QStringLiteral("Invalid Export Folder"));
    // Two names are stripped from the blocked path to reach the file that stands in the way. Both
    // values go into one arg call, so a "%1" inside a path would not be replaced in turn.
    QCOMPARE(boxes.value(0), QStringLiteral("Pollwick cannot create the export folder <b>%1</b>: %2 is not a "
                                            "folder.<br><br>Click <b>Choose Folder</b> to export to another folder.")
                                 .arg(blocked.toHtmlEscaped(), QFileInfo(QFileInfo(blocked).path()).path()));
    // Only the Open button leads to the chooser, and even when the chosen folder is blocked too,
    // the chooser opens once, because the second box is dismissed.
    QCOMPARE(chooser.asked().size(), answer == int(QMessageBox::Open) ? 1 : 0);
    if (!chooser.asked().isEmpty())
        QCOMPARE(chooser.asked().first(), (QStringList{"Choose Export Folder", QDir::homePath()}));
    QCOMPARE(boxes.size(), chosen == QLatin1String("<blocked>") ? 2 : 1);
}

QTEST_MAIN(TestGuiUtilities)
#include "tst_guiutilities.moc"
