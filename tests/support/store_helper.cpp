// Saves check results through the main window into a rank database until it
// is killed:
//   pollwick_store_helper DATABASE
// It opens the main window on the file, then reports every result of every
// profile as checked, one day after another from the day after the newest
// row. After each save has been committed it prints "<row id> <check time>";
// "ready" comes first.

#include "app/MainWindow.h"
#include "model/EngineItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/FakeServiceRun.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "pollwick.*=false;qt.*=false");
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: pollwick_store_helper DATABASE\n");
        return 2;
    }
    TestEnvironment env;
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    options->save();
    SqlDb *db = SqlDb::createInstance(app.arguments().at(1));
    if (!db->isOpen())
        return 1;

    QSqlQuery query(db->database());
    query.exec(QStringLiteral("SELECT MAX(nup_time) FROM engines"));
    const QDate newest = query.next() ? QDate::fromString(query.value(0).toString().left(10), Qt::ISODate) : QDate();
    QDate day = newest.isValid() ? newest.addDays(1) : QDate(2024, 1, 1);
    query.finish();
    TestClock clock(QDateTime(day, QTime(9, 0)));

    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
    window.show();
    if (!loaded.wait(30000))
        return 1;
    FakeServiceRun run(window);
    const QList<EngineItem *> jobs = run.jobs();
    if (jobs.isEmpty())
        return 1;
    run.begin(int(jobs.size()));
    std::printf("ready\n");
    std::fflush(stdout);

    if (!query.prepare(QStringLiteral("SELECT id FROM engines WHERE pro_url = ? AND keyword_id = ? AND engine_name = ? "
                                      "AND language = ? AND nup_time = ?")))
        return 1;
    for (int rank = 1;; ++rank) {
        for (int i = 0; i < jobs.size(); ++i) {
            EngineItem *job = jobs.at(i);
            const QDateTime at(day, QTime(9, 0).addSecs(i));
            clock.setNow(at);
            const QString time = at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            run.finish(job, rank % 100, time);
            query.addBindValue(job->profileUrl);
            query.addBindValue(job->keyword);
            query.addBindValue(job->engineName);
            query.addBindValue(job->language);
            query.addBindValue(time);
            if (!query.exec() || !query.next())
                return 1;
            std::printf("%lld %s\n", query.value(0).toLongLong(), qPrintable(time));
            std::fflush(stdout);
            query.finish();
        }
        day = day.addDays(1);
    }
}
