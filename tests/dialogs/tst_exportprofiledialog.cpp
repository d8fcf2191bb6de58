// The Export Profile dialog: its checks on OK in order, and the file it writes.

#include "dialogs/DialogExportProfileData.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/ModalBoxAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/UrlCatcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TstExportProfileDialog : public QObject
{
    Q_OBJECT

private slots:
    void okChecks_data();
    void okChecks();
    void writesTheNamedFile();
    void fallbackAndFailure();
    void profilesSharingANameKeepTheirOwnFiles_data();
    void profilesSharingANameKeepTheirOwnFiles();
    void looksRight();
};

void TstExportProfileDialog::okChecks_data()
{
    QTest::addColumn<bool>("profile");
    QTest::addColumn<QString>("folder"); // "<blocked>": a folder under a regular file
    QTest::addColumn<QString>("title");

    // The first failing check alone is reported.
    QTest::newRow("no profile") << false << QString() << QStringLiteral("No Profile");
    QTest::newRow("no folder") << true << QString() << QStringLiteral("Cannot Find Folder");
    QTest::newRow("folder that cannot be made")
        << true << QStringLiteral("<blocked>") << QStringLiteral("Invalid Export Folder");
}

void TstExportProfileDialog::okChecks()
{
    QFETCH(bool, profile);
    QFETCH(QString, folder);
    QFETCH(QString, title);

    RankDbFixture fixture;
    if (profile)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('a.com', 't')")));
    if (folder == QLatin1String("<blocked>"))
        folder = DbSeams::pathUnderRegularFile(fixture.env().path(), QStringLiteral("exports"));
    DialogExportProfileData dialog;
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditExportTo"))->setText(folder);
    // Cancel: no other folder is chosen.
    ModalBoxAnswerer answerer(QMessageBox::Cancel);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().first().title, title);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(QDir(fixture.env().path()).entryList({QStringLiteral("*.pd")}).isEmpty());
}

// One profile with a window: the file has the cleaned URL and the dates as its
// name, the completion box names it, Cancel there still accepts and Open shows
// the folder.
void TstExportProfileDialog::writesTheNamedFile()
{
    RankDbFixture fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('http://www.a.com/', "
                                        "'t')")));
    QVERIFY(fixture.addRankRow(QStringLiteral("http://www.a.com/"), QStringLiteral("k"),
                               QStringLiteral("Google_USA_English"), QStringLiteral("2015-03-20 10:00:00")));
    DialogExportProfileData dialog;
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditExportTo"))->setText(fixture.env().path());
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxExportAllProfileData"))->setChecked(false);
    dialog.findChild<QRadioButton *>(QStringLiteral("radioButtonMonthly"))->setChecked(true);
    dialog.findChild<QDateEdit *>(QStringLiteral("dateEditEndDate"))->setDate(QDate(2015, 3, 31));

    ModalBoxAnswerer answerer(QMessageBox::Cancel);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().first().title, QStringLiteral("Exporting Completed"));
    const QString name = QStringLiteral("a.com_[2015-02-28]-[2015-03-31].pd");
    QVERIFY2(answerer.boxes().first().text.contains(name), qPrintable(answerer.boxes().first().text));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QFile file(fixture.env().filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BEGIN TRANSACTION;\r\n"));
    QVERIFY(bytes.contains("'2015-03-20 10:00:00'"));

    // Open shows the folder.
    UrlCatcher urls;
    answerer.setAnswer(QMessageBox::Open);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.count(), 2);
    QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(fixture.env().path())});
}

// A window without rows says so and writes everything; a file that cannot be
// written ends in "Create File Error", a folder path that names a file in
// "Invalid Export Folder", each with the dialog left open.
void TstExportProfileDialog::fallbackAndFailure()
{
    RankDbFixture fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('a.com', 't')")));
    QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"),
                               QStringLiteral("2015-03-20 10:00:00")));
    DialogExportProfileData dialog;
    auto *folder = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditExportTo"));
    folder->setText(fixture.env().path());
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxExportAllProfileData"))->setChecked(false);
    dialog.findChild<QDateEdit *>(QStringLiteral("dateEditEndDate"))->setDate(QDate(2015, 4, 1));

    ModalBoxAnswerer answerer(QMessageBox::Cancel);
    QVERIFY(dialog.exportProfileData());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().first().title, QStringLiteral("Can Not Find Data"));
    QCOMPARE(answerer.boxes().first().text,
             QStringLiteral("Sorry, can not find data from 2015-04-01 to 2015-04-02, Pollwick will export all the "
                            "data instead"));
    QFile file(fixture.env().filePath(QStringLiteral("a.com[2015-04-01]-[2015-04-01].pd")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("'2015-03-20 10:00:00'"));

    // A folder stands where the file would go.
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxExportAllProfileData"))->setChecked(true);
    QVERIFY(QDir().mkpath(dialog.exportFilePath()));
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.count(), 2);
    QCOMPARE(answerer.boxes().last().title, QStringLiteral("Create File Error"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    const QString notAFolder = fixture.env().filePath(QStringLiteral("plain.txt"));
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    folder->setText(notAFolder);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.count(), 3);
    QCOMPARE(answerer.boxes().last().title, QStringLiteral("Invalid Export Folder"));
    QVERIFY(answerer.boxes().last().text.contains(notAFolder + QStringLiteral(" is not a folder")));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(QFileInfo(notAFolder).isFile());
}

void TstExportProfileDialog::profilesSharingANameKeepTheirOwnFiles_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    QTest::addColumn<QString>("olderName");
    QTest::addColumn<QString>("newerName"); // "%1": "~" and 16 hex digits of the newer URL's hash

    const QString period = QStringLiteral("[2015-04-12]-[2015-04-12].pd");
    QTest::newRow("www and another character") << "www.a.example"
                                               << "wwwXa.example"
                                               << "a.example" + period << "wwwXa.example" + period;
    QTest::newRow("with and without www") << "www.a.example"
                                          << "a.example"
                                          << "a.example" + period << "a.example%1" + period;
    QTest::newRow("with and without the scheme") << "http://x.example"
                                                 << "x.example"
                                                 << "x.example" + period << "x.example%1" + period;
    QTest::newRow("a dot and a hyphen, no name alike") << "a.shop"
                                                       << "a-shop"
                                                       << "a.shop" + period << "a-shop" + period;
}

// Each profile's file holds its own profile; of two that would share a name
// the older keeps it, whichever is exported first and however the list is
// sorted.
void TstExportProfileDialog::profilesSharingANameKeepTheirOwnFiles()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(QString, olderName);
    QFETCH(QString, newerName);

    RankDbFixture fixture;
    const QStringList urls{older, newer};
    for (const QString &url : urls) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES(?, 't')"), {url}));
        QVERIFY(fixture.addRankRow(url, QStringLiteral("k"), QStringLiteral("Google_USA_English"),
                                   QStringLiteral("2015-04-12 10:00:00")));
    }
    ProgramOptions::instance()->setSortProfileListBy(1);
    DialogExportProfileData dialog;
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditExportTo"))->setText(fixture.env().path());
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxExportAllProfileData"))->setChecked(false);
    dialog.findChild<QDateEdit *>(QStringLiteral("dateEditEndDate"))->setDate(QDate(2015, 4, 12));
    auto *profiles = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxProfile"));

    ModalBoxAnswerer answerer;
    QStringList names{QString(), QString()};
    for (int i : {1, 0}) {
        profiles->setCurrentText(urls.at(i));
        QCOMPARE(profiles->currentText(), urls.at(i));
        QVERIFY(dialog.exportProfileData());
        names[i] = QFileInfo(dialog.exportFilePath()).fileName();
    }
    QCOMPARE(answerer.count(), 0);
    const QString tag = ReportFixture::nameTag(newer);
    QCOMPARE(names.at(0), olderName);
    QCOMPARE(names.at(1), QString(newerName).replace(QStringLiteral("%1"), tag));
    QCOMPARE(QDir(fixture.env().path()).entryList({QStringLiteral("*.pd")}).size(), 2);
    for (int i = 0; i < 2; ++i) {
        QFile file(fixture.env().filePath(names.at(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.contains(QByteArray("values ('" + urls.at(i).toUtf8() + "'")), qPrintable(names.at(i)));
        QVERIFY2(!bytes.contains(QByteArray("values ('" + urls.at(1 - i).toUtf8() + "'")), qPrintable(names.at(i)));
    }
}

// Rendered offscreen for a look: every caption fits at the form's size.
void TstExportProfileDialog::looksRight()
{
    RankDbFixture fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('www.example.com', 't')")));
    DialogExportProfileData dialog;
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditExportTo"))->setText(QStringLiteral("/home/user/exports"));
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxExportAllProfileData"))->setChecked(false);
    dialog.show();
    QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
    QVERIFY(dialog.grab().save(QStringLiteral("exportprofiledialog.png")));
}

QTEST_MAIN(TstExportProfileDialog)
#include "tst_exportprofiledialog.moc"
