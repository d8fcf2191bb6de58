#include "settings/GuiUtilities.h"
#include "support/DialogAnswerer.h"
#include "support/TestEnvironment.h"

#include <QDesktopServices>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Stands in for the desktop: records what would have been opened.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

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

private:
    std::unique_ptr<TestEnvironment> m_env;
    UrlCatcher m_catcher;
};

void TestGuiUtilities::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    for (const char *scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
}

void TestGuiUtilities::init()
{
    m_catcher.urls.clear();
}

void TestGuiUtilities::cleanupTestCase()
{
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
    QTest::newRow("scheme in capitals") << "HTTPS://pollwick.example.org/" << true;
    QTest::newRow("ftp") << "ftp://pollwick.example.org/file" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("mail") << "mailto:support@pollwick.example.org" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("no scheme") << "pollwick.example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGuiUtilities::openUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, opened);

    QCOMPARE(::openUrl(text), opened);
    if (opened)
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(text)});
    else
        QVERIFY(m_catcher.urls.isEmpty());
}

void TestGuiUtilities::openLocalFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hash in the name") << "/data/reports/a#b.pdf"
                                      << "/data/reports/a#b.pdf";
    QTest::newRow("question mark and percent") << "/data/50%off/what?.csv"
                                               << "/data/50%off/what?.csv";
    QTest::newRow("blanks and accents") << "/data/my reports/caf\u00e9.pdf"
                                        << "/data/my reports/caf\u00e9.pdf";
    QTest::newRow("folder") << "/data/reports/"
                            << "/data/reports/";
    QTest::newRow("backslashes become slashes") << "/data\\reports\\a.pdf"
                                                << "/data/reports/a.pdf";
}

void TestGuiUtilities::openLocalFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QVERIFY(::openLocalFile(path));
    QVERIFY(::openLocalPath(path));
    QCOMPARE(m_catcher.urls.size(), 2);
    for (const QUrl &url : std::as_const(m_catcher.urls)) {
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), expected);
    }
}

void TestGuiUtilities::execDialog()
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    QCOMPARE(::execDialog(&dialog), int(QDialog::Accepted));
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    QCOMPARE(::execDialog(&dialog), int(QDialog::Rejected));
    QCOMPARE(::execDialog(nullptr), int(QDialog::Rejected));

    // An installed runner answers instead of the dialog, until removed.
    QList<QDialog *> handed;
    setDialogRunner([&handed](QDialog *d) {
        handed.append(d);
        return int(QDialog::Accepted);
    });
    QCOMPARE(::execDialog(&dialog), int(QDialog::Accepted));
    QCOMPARE(handed, QList<QDialog *>{&dialog});
    setDialogRunner({});
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    QCOMPARE(::execDialog(&dialog), int(QDialog::Rejected));
    QCOMPARE(handed.size(), 1);
}

void TestGuiUtilities::boxesEndAsTheirCloseButtonDoes_data()
{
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

    DialogAnswerer user(
        [ending](QDialog *box) { return DialogAnswerer::dismiss(box, DialogAnswerer::Dismissal(ending)); });
    const QMessageBox::StandardButton pressed =
        showMessageBox(nullptr, QMessageBox::Information, QStringLiteral("Title"), QStringLiteral("Text"),
                       QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
    QCOMPARE(int(pressed), answer);
}

QTEST_MAIN(TestGuiUtilities)
#include "tst_guiutilities.moc"
