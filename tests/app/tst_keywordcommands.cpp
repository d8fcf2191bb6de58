// The main window's keyword commands on a generated rank database: adding
// through the wizard (rows, extra information, result indices, an update at
// once), adding to several profiles, and removal by rank range.

#include "app/MainWindow.h"
#include "dialogs/DialogAddToMultipleProfiles.h"
#include "dialogs/DialogKeywordsCombine.h"
#include "dialogs/DialogRemoveKeywordByRankRange.h"
#include "dialogs/WizardAddKeywords.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "support/DialogAnswerer.h"
#include "support/UpdateRunHarness.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTreeWidget>

#include <memory>

namespace {

// Two profiles of three keywords on three entries, two days of history.
const RankFixtureGenerator::Size kSize{2, 3, 3, 2, 2, 2};

QString profile(int p)
{
    return RankFixtureGenerator::profileUrl(p);
}

// Walks the wizard through one source page and finishes it.
int finishWizard(WizardAddKeywords *wizard, const char *radio, const QString &text, bool extraInfo, bool update)
{
    wizard->show();
    wizard->findChild<QRadioButton *>(QLatin1String(radio))->setChecked(true);
    wizard->next();
    QWizardPage *page = wizard->currentPage();
    if (auto *box = page->findChild<QCheckBox *>(QStringLiteral("checkBoxExtraInfo")))
        box->setChecked(extraInfo);
    page->findChild<QTextEdit *>(QStringLiteral("textEditKeywords"))->setPlainText(text);
    wizard->next();
    wizard->currentPage()->findChild<QCheckBox *>(QStringLiteral("checkBoxUpdate"))->setChecked(update);
    wizard->accept();
    return wizard->result();
}

} // namespace

class TestKeywordCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addThroughTheWizard();
    void extraInformationFromAFile();
    void addedKeywordsAreUpdatedAtOnce();
    void addToSeveralProfiles();
    void combineIntoAProfile();
    void removeByRankRange_data();
    void removeByRankRange();

private:
    MainWindow &openGenerated();
    void selectProfile(int p);
    QStringList keywordRows(const QString &url) const;

    std::unique_ptr<UpdateRunHarness> m_harness;
};

void TestKeywordCommands::init()
{
    m_harness = std::make_unique<UpdateRunHarness>();
}

void TestKeywordCommands::cleanup()
{
    m_harness.reset();
    QThreadPool::globalInstance()->waitForDone();
}

MainWindow &TestKeywordCommands::openGenerated()
{
    if (!m_harness->generate(kSize))
        qFatal("the rank database was not written");
    return m_harness->open();
}

void TestKeywordCommands::selectProfile(int p)
{
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(p));
}

QStringList TestKeywordCommands::keywordRows(const QString &url) const
{
    return m_harness->db().texts(
        QStringLiteral("SELECT keyword_name || '=' || COALESCE(extra, '') || ' ' || (SELECT COUNT(*) FROM engines e "
                       "WHERE e.pro_url = k.pro_id AND e.keyword_id = k.keyword_name) FROM keywords k WHERE pro_id = "
                       "? ORDER BY keyword_name"),
        {url});
}

void TestKeywordCommands::addThroughTheWizard()
{
    MainWindow &window = openGenerated();
    selectProfile(0);
    const QStringList before = keywordRows(profile(1));
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        // Typed commas are part of a keyword; known and repeated ones add nothing.
        return wizard ? finishWizard(wizard, "radioButtonManual",
                                     QStringLiteral(" zeta \nalpha, beta\nzeta\n") +
                                         RankFixtureGenerator::keywordText(0, 1),
                                     true, false)
                      : int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    QCOMPARE(answerer.dialogs(), QStringList{"WizardAddKeywords"});

    const QStringList rows = keywordRows(profile(0));
    QVERIFY2(rows.contains(QStringLiteral("zeta= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QVERIFY2(rows.contains(QStringLiteral("alpha, beta= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(keywordRows(profile(1)), before);

    // The lists were read again: every result's indices point at its place.
    const QList<KeywordProject *> &projects = window.projectList();
    for (int p = 0; p < projects.size(); ++p) {
        const QList<Keyword *> keywords = projects.at(p)->getKeywords();
        for (int k = 0; k < keywords.size(); ++k) {
            for (const EngineItem *item : keywords.at(k)->getEngineItems()) {
                QCOMPARE(item->profileIndex, p);
                QCOMPARE(item->keywordIndex, k);
            }
        }
    }
    QVERIFY(projects.at(0)->getKeywordNames().contains(QStringLiteral("alpha, beta")));
    QCOMPARE(m_harness->status()->text(), QStringLiteral("Adding keywords finished."));
    QCOMPARE(m_harness->runsEnded(), 0);
}

void TestKeywordCommands::extraInformationFromAFile()
{
    MainWindow &window = openGenerated();
    selectProfile(0);
    const QString known = RankFixtureGenerator::keywordText(0, 0);
    DialogAnswerer answerer([&known](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        return wizard
                   ? finishWizard(wizard, "radioButtonFile",
                                  known + QStringLiteral(" , best , dropped\nfresh,first\nfresh,second"), true, false)
                   : int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    const QStringList rows = keywordRows(profile(0));
    // A known keyword only gets its note; a repeat adds nothing, its later note wins.
    // Its two days of history stay.
    QVERIFY2(rows.contains(known + QStringLiteral("=best 6")), qPrintable(rows.join(QLatin1Char(';'))));
    QVERIFY2(rows.contains(QStringLiteral("fresh=second 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(window.projectList().at(0)->getKeywordNames().count(QStringLiteral("fresh")), 1);
}

void TestKeywordCommands::addedKeywordsAreUpdatedAtOnce()
{
    MainWindow &window = openGenerated();
    selectProfile(1);
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        return wizard ? finishWizard(wizard, "radioButtonManual", QStringLiteral("new one\nnew two"), false, true)
                      : int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    QVERIFY(m_harness->waitForRunsEnded(1));
    QStringList checked = m_harness->checkedInDatabase();
    checked.sort();
    QCOMPARE(checked.size(), 6);
    for (const QString &key : std::as_const(checked))
        QVERIFY2(key.startsWith(profile(1) + QStringLiteral("|new ")), qPrintable(key));
    QCOMPARE(m_harness->disagreements(), QStringList());
}

void TestKeywordCommands::addToSeveralProfiles()
{
    MainWindow &window = openGenerated();
    const QString shared = RankFixtureGenerator::keywordText(1, 2);
    DialogAnswerer answerer([&shared](QDialog *dialog) {
        auto *several = qobject_cast<DialogAddToMultipleProfiles *>(dialog);
        if (!several)
            return int(QDialog::Rejected);
        several->findChild<QTextEdit *>(QStringLiteral("textEditSelectedKeywords"))
            ->setPlainText(QStringLiteral(" pad \n   \npad\n") + shared);
        several->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
        return several->result();
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keywords_to_Multiple_Profiles"))->trigger();
    QCOMPARE(answerer.dialogs(), QStringList{"DialogAddToMultipleProfiles"});
    // Trimmed, blanks skipped, once per profile, a profile's own keyword skipped.
    QVERIFY(keywordRows(profile(0)).contains(QStringLiteral("pad= 3")));
    QVERIFY(keywordRows(profile(1)).contains(QStringLiteral("pad= 3")));
    QCOMPARE(keywordRows(profile(0)).size(), 5);
    QCOMPARE(keywordRows(profile(1)).size(), 4);
    QVERIFY(window.projectList().at(1)->getKeywordNames().contains(QStringLiteral("pad")));
}

void TestKeywordCommands::combineIntoAProfile()
{
    MainWindow &window = openGenerated();
    // The second profile, whatever is current; a known keyword and a repeat
    // add nothing; every new keyword gets one result per entry of its own.
    selectProfile(0);
    const QString known = RankFixtureGenerator::keywordText(1, 0);
    const QStringList before = keywordRows(profile(0));
    DialogAnswerer answerer;
    // The dialog's results are set by its confirmation; answer it as the user would.
    answerer.setAnswer([&](QDialog *dialog) {
        auto *combine = qobject_cast<DialogKeywordsCombine *>(dialog);
        if (!combine)
            return dialog->inherits("QInputDialog")
                       ? (qobject_cast<QInputDialog *>(dialog)->setTextValue(profile(1)), int(QDialog::Accepted))
                       : int(QMessageBox::Yes);
        combine->findChild<QTextEdit *>(QStringLiteral("textEditCombineResults"))
            ->setPlainText(QStringLiteral("red shoes\nred shoes\n") + known + QStringLiteral("\nblue shoes"));
        combine->findChild<QPushButton *>(QStringLiteral("pushButtonAddToProfile"))->click();
        return combine->result();
    });
    window.findChild<QAction *>(QStringLiteral("actionKeywords_Combine"))->trigger();
    const QStringList rows = keywordRows(profile(1));
    QVERIFY2(rows.contains(QStringLiteral("red shoes= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QVERIFY2(rows.contains(QStringLiteral("blue shoes= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(keywordRows(profile(0)), before);
    QCOMPARE(window.projectList().at(1)->getKeywordNames().count(QStringLiteral("red shoes")), 1);
    const QStringList entries = m_harness->db().texts(
        QStringLiteral("SELECT engine_name || '_' || language FROM engines WHERE pro_url = ? AND keyword_id = 'red "
                       "shoes' ORDER BY id"),
        {profile(1)});
    QStringList own = SqlDb::instance()->getProfileEngines(profile(1));
    QCOMPARE(entries, own);
}

void TestKeywordCommands::removeByRankRange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");

    QTest::newRow("confirmed") << int(QMessageBox::Yes) << true;
    QTest::newRow("cancelled") << int(QMessageBox::Cancel) << false;
}

void TestKeywordCommands::removeByRankRange()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QString doomed = RankFixtureGenerator::keywordText(0, 1);
    QVERIFY(m_harness->generate(kSize));
    // Not found on one entry at the newest check.
    QVERIFY(m_harness->db().exec(
        QStringLiteral("UPDATE engines SET nup_rank = 0 WHERE pro_url = ? AND keyword_id = ? AND nup_time = "
                       "(SELECT MAX(nup_time) FROM engines WHERE pro_url = ? AND keyword_id = ?)"),
        {profile(0), doomed, profile(0), doomed}));
    QVERIFY(m_harness->db().exec(
        QStringLiteral("UPDATE engines SET nup_rank = 5 WHERE NOT (pro_url = ? AND keyword_id = ?)"),
        {profile(0), doomed}));
    MainWindow &window = m_harness->open();
    selectProfile(0);
    const QStringList before = keywordRows(profile(0));
    QStringList listed;
    int defaultButton = -1;
    DialogAnswerer answerer([&](QDialog *dialog) {
        if (auto *range = qobject_cast<DialogRemoveKeywordByRankRange *>(dialog)) {
            listed = range->keywordsToRemove();
            return int(QDialog::Accepted);
        }
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            defaultButton = box->standardButton(box->defaultButton());
            return answer;
        }
        return int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("actionRemove_Keywords_by_Rank_Range"))->trigger();
    QCOMPARE(listed, QStringList{doomed});
    QCOMPARE(defaultButton, int(QMessageBox::Cancel));
    const QStringList after = keywordRows(profile(0));
    QCOMPARE(after.size(), removed ? before.size() - 1 : before.size());
    QCOMPARE(window.projectList().at(0)->getKeywordNames().contains(doomed), !removed);
    QCOMPARE(
        m_harness->db().value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE keyword_id = ?"), {doomed}).toInt() ==
            0,
        removed);
    if (removed)
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Keyword(s) removed!"));
}

QTEST_MAIN(TestKeywordCommands)
#include "tst_keywordcommands.moc"
