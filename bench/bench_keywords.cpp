// The keyword commands, offscreen:
// - a 10,000-line keyword file through the add-keywords wizard into a profile
//   of 1,000 keywords on 5 entries: the time from the file's import to the
//   finish page, then the command itself (10,000 keyword rows, 50,000 rank
//   rows, the extra information, the reload and the redraw), beside the
//   sqlite3 shell running the same writes in one transaction;
// - the combination of 300 x 300 lines in the combination dialog.
// Figures are the best of several runs: the machine may be shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "dialogs/DialogKeywordsCombine.h"
#include "dialogs/WizardAddKeywords.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/OpenFileAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdio>

using namespace BenchTools;

namespace {

double best(double a, double b)
{
    return a < 0 ? b : qMin(a, b);
}

// The shell's script for the same rows: the keywords, their rank rows and
// their (empty) extra information, in one transaction.
QString addKeywordsScript(const QString &url, const QStringList &keywords, const QStringList &entries)
{
    const QString time = QStringLiteral("'2024-07-01 10:00:00'");
    QString script = QStringLiteral("BEGIN;\n");
    for (const QString &keyword : keywords) {
        script += QLatin1String("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(") + literal(url) +
                  QLatin1String(", ") + time + QLatin1String(", ") + literal(keyword) + QLatin1String(");\n");
        for (const QString &entry : entries) {
            script += QLatin1String("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                                    "lup_url, lup_time, nup_rank, nup_url, pro_url, compe) VALUES(") +
                      time + QLatin1String(", ") + literal(keyword) + QLatin1String(", ") +
                      literal(entry.section(QLatin1Char('_'), 0, 0)) + QLatin1String(", ") +
                      literal(entry.section(QLatin1Char('_'), 1)) + QLatin1String(", 0, '', ") + time +
                      QLatin1String(", 0, '', ") + literal(url) + QLatin1String(", '');\n");
        }
    }
    for (const QString &keyword : keywords)
        script += QLatin1String("UPDATE keywords SET extra='' WHERE pro_id=") + literal(url) +
                  QLatin1String(" AND keyword_name=") + literal(keyword) + QLatin1String(";\n");
    return script + QLatin1String("COMMIT;\n");
}

bool addFromFile(const TestEnvironment &env)
{
    const int lines = scaled(10000, 200);
    const int runs = scaled(3, 1);
    RankFixtureGenerator::Size size;
    size.profiles = 1;
    size.keywords = scaled(1000, 20);
    size.entries = 5;
    size.days = 10;
    const QString given = makeRankDatabase(env, QStringLiteral("keywords.db"), size);
    if (given.isEmpty())
        return false;
    const QString url = RankFixtureGenerator::profileUrl(0);
    QStringList keywords;
    for (int i = 0; i < lines; ++i)
        keywords.append(QStringLiteral("new keyword number %1").arg(i));
    const QString list = env.filePath(QStringLiteral("keywords.txt"));
    {
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly) || file.write(keywords.join(QLatin1String("\r\n")).toUtf8()) < 0)
            return fail(QStringLiteral("cannot write the keyword file"));
    }

    double finishPageMs = -1;
    double commandMs = -1;
    double shellBest = -1;
    for (int run = 0; run < runs; ++run) {
        const QString file = env.filePath(QStringLiteral("run.db"));
        const QString shellFile = env.filePath(QStringLiteral("shell.db"));
        QFile::remove(file);
        QFile::remove(shellFile);
        if (!QFile::copy(given, file) || !QFile::copy(given, shellFile))
            return fail(QStringLiteral("cannot copy the rank database"));
        SqlDb::createInstance(file);
        bool ok = false;
        QStringList entries;
        {
            MainWindow window;
            if (!startMainWindow(window, 60))
                return false;
            auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
            tree->setCurrentItem(tree->topLevelItem(0));
            entries = SqlDb::instance()->getProfileEngines(url);
            double wizardMs = 0;
            DialogAnswerer answerer([&](QDialog *dialog) {
                auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
                if (!wizard)
                    return int(QDialog::Rejected);
                QElapsedTimer shown;
                shown.start();
                wizard->show();
                wizard->findChild<QRadioButton *>(QStringLiteral("radioButtonFile"))->setChecked(true);
                wizard->next();
                QElapsedTimer toFinish;
                toFinish.start();
                {
                    OpenFileAnswerer chooser(list);
                    wizard->currentPage()->findChild<QPushButton *>(QStringLiteral("pushButtonImport"))->click();
                }
                wizard->next();
                QApplication::processEvents();
                finishPageMs = best(finishPageMs, elapsedMs(toFinish));
                wizard->currentPage()->findChild<QCheckBox *>(QStringLiteral("checkBoxUpdate"))->setChecked(false);
                wizard->accept();
                wizardMs = elapsedMs(shown);
                return wizard->result();
            });
            QElapsedTimer timer;
            timer.start();
            window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
            commandMs = best(commandMs, elapsedMs(timer) - wizardMs);
            ok = window.projectList().constFirst()->getKeywords().size() == size.keywords + lines;
        }
        ok = ok && SqlDb::instance()->countRankRecords(url) == (size.keywords * size.days + lines) * size.entries;
        SqlDb::destroyInstance();
        if (!ok) {
            std::fprintf(stderr, "the keywords were not added\n");
            return false;
        }
        shellBest = best(shellBest, shellMs(shellFile, addKeywordsScript(url, keywords, entries)));
    }
    if (shellBest < 0)
        return false;
    print("wizard_10000_line_file_to_finish_page", finishPageMs, "ms");
    print("add_keywords_10000x5_command", commandMs, "ms");
    print("sqlite3_shell_equivalent_add_keywords_10000x5", shellBest, "ms");
    print("ratio_add_keywords_10000x5", commandMs / shellBest, "x");
    return true;
}

bool combine()
{
    const int lines = scaled(300, 30);
    QStringList first;
    QStringList second;
    for (int i = 0; i < lines; ++i) {
        first.append(QStringLiteral("cheap %1").arg(i));
        second.append(QStringLiteral("shoes %1").arg(i));
    }
    double ms = -1;
    for (int run = 0; run < scaled(5, 1); ++run) {
        DialogKeywordsCombine dialog;
        dialog.show();
        dialog.findChild<QTextEdit *>(QStringLiteral("textEditGroup1"))->setPlainText(first.join(QLatin1Char('\n')));
        dialog.findChild<QTextEdit *>(QStringLiteral("textEditGroup2"))->setPlainText(second.join(QLatin1Char('\n')));
        QElapsedTimer timer;
        timer.start();
        dialog.findChild<QPushButton *>(QStringLiteral("pushButtonCombine"))->click();
        dialog.repaint();
        ms = best(ms, elapsedMs(timer));
        const int combined =
            dialog.findChild<QTextEdit *>(QStringLiteral("textEditCombineResults"))->document()->blockCount();
        if (combined != lines * lines)
            return fail(QStringLiteral("%1 combinations, not %2").arg(combined).arg(lines * lines));
    }
    print("combine_300x300", ms, "ms");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::LoadedWithoutUpdateCheck);
    TestEnvironment &env = program.env();

    bool ok = combine();
    ok = addFromFile(env) && ok;
    return ok ? 0 : 1;
}
