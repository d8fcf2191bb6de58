#include "UpdateRunHarness.h"

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

UpdateRunHarness::UpdateRunHarness(const QDateTime &now, Checkers checkers)
    : m_clock(now)
{
    if (checkers == Checkers::Fake) {
        for (const char *engine : {"Google", "Yahoo", "Bing", "Ask", "AOL"})
            m_installed.emplace_back(QLatin1String(engine), m_checker.checker());
    }
    m_db = std::make_unique<RankDbFixture>();
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    // The news line fetches from the same local server: rank runs' requests
    // are asserted one by one.
    options->setNewsUrl(QString());
    options->save();
}

UpdateRunHarness::~UpdateRunHarness()
{
    m_checker.openAll();
    m_finished.reset();
    m_window.reset();
    m_db.reset();
}

bool UpdateRunHarness::generate(const RankFixtureGenerator::Size &size)
{
    QString error;
    const bool ok = RankFixtureGenerator(size).write(m_db->db()->database(), &error);
    if (!ok)
        qWarning().noquote() << error;
    return ok;
}

MainWindow &UpdateRunHarness::open()
{
    m_window = std::make_unique<MainWindow>();
    QSignalSpy loaded(m_window.get(), &MainWindow::historyLoadFinished);
    // The history load follows the window's first show.
    m_window->show();
    if (!loaded.wait(10000))
        qWarning("the history load did not finish");
    // Connected after the window's own slot, so a count means its finishing
    // step is done.
    m_finished = std::make_unique<QSignalSpy>(service(), &KeywordCheckService::checkServiceFinished);
    return *m_window;
}

void UpdateRunHarness::close()
{
    m_window->close();
    m_finished.reset();
    m_window.reset();
}

KeywordCheckService *UpdateRunHarness::service() const
{
    return m_window->findChild<KeywordCheckService *>();
}

QAction *UpdateRunHarness::action(const char *objectName) const
{
    return m_window->findChild<QAction *>(QLatin1String(objectName));
}

QTreeWidget *UpdateRunHarness::tree() const
{
    return m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
}

QLabel *UpdateRunHarness::status() const
{
    return m_window->findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"));
}

QProgressBar *UpdateRunHarness::progress() const
{
    return m_window->findChild<QProgressBar *>(QStringLiteral("progressBarKeyCheck"));
}

bool UpdateRunHarness::waitForRunsEnded(int count)
{
    return QTest::qWaitFor([&] { return runsEnded() >= count; }, 20000);
}

QString UpdateRunHarness::key(const EngineItem *item)
{
    return item->profileUrl + QLatin1Char('|') + item->keyword + QLatin1Char('|') + item->engineName +
           QLatin1Char('_') + item->language;
}

QStringList UpdateRunHarness::checkedInMemory() const
{
    QStringList keys;
    for (const KeywordProject *project : m_window->projectList()) {
        for (const Keyword *keyword : project->getKeywords()) {
            for (const EngineItem *item : keyword->getEffectiveEngineItems()) {
                if (item->nupUrl.startsWith(QLatin1String("http://found.example/")))
                    keys.append(key(item));
            }
        }
    }
    keys.sort();
    return keys;
}

QStringList UpdateRunHarness::checkedInDatabase() const
{
    QStringList keys;
    for (const QVariantList &row :
         m_db->rows(QStringLiteral("SELECT pro_url, keyword_id, engine_name, language FROM engines WHERE nup_url LIKE "
                                   "'http://found.example/%'"))) {
        keys.append(row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|') +
                    row.at(2).toString() + QLatin1Char('_') + row.at(3).toString());
    }
    keys.sort();
    return keys;
}

QStringList UpdateRunHarness::disagreements() const
{
    QStringList wrong;
    for (const KeywordProject *project : m_window->projectList()) {
        for (const Keyword *keyword : project->getKeywords()) {
            for (const EngineItem *item : keyword->getEffectiveEngineItems()) {
                const QList<QVariantList> rows = m_db->rows(
                    QStringLiteral("SELECT nup_rank, nup_url, nup_time, lup_rank, lup_url, lup_time FROM engines "
                                   "WHERE pro_url = ? AND keyword_id = ? AND engine_name = ? AND language = ? ORDER "
                                   "BY nup_time DESC LIMIT 1"),
                    {item->profileUrl, item->keyword, item->engineName, item->language});
                const QVariantList expected{item->nupRank, item->nupUrl, item->nupTime,
                                            item->lupRank, item->lupUrl, item->lupTime};
                QStringList stored;
                QStringList held;
                for (int i = 0; i < expected.size(); ++i) {
                    held.append(expected.at(i).toString());
                    stored.append(rows.isEmpty() ? QStringLiteral("<none>") : rows.first().at(i).toString());
                }
                if (stored != held)
                    wrong.append(key(item) + QLatin1String(": memory ") + held.join(QLatin1Char(' ')) +
                                 QLatin1String(" / database ") + stored.join(QLatin1Char(' ')));
            }
        }
    }
    return wrong;
}
