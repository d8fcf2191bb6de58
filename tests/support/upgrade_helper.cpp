// Opens a rank database as the program does at start-up and stops in the
// middle of building its indexes, for a test to kill it there:
//   pollwick_upgrade_helper DATABASE INDEX
// Once the build of index INDEX (counting from 1) has begun reading rows, it
// prints "building" and waits for its standard input to close. A file that
// needs no build, or has fewer indexes to build, prints "opened" and ends.

#include "model/SqlDb.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_LOGGING_RULES", "pollwick.*=false");
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 3) {
        std::fprintf(stderr, "usage: pollwick_upgrade_helper DATABASE INDEX\n");
        return 2;
    }
    TestEnvironment env;
    const int stopAt = app.arguments().at(2).toInt();
    int reports = 0;
    SqlDb::setUpgradeObserver([&](const SqlDb::UpgradeProgress &progress) {
        // Each index's first report comes before its statement, the next from
        // inside it.
        if (progress.index != stopAt || progress.percent >= 100 || ++reports < 2)
            return;
        std::printf("building\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    });
    SqlDb *db = SqlDb::createInstance(app.arguments().at(1));
    if (!db->isOpen())
        return 1;
    std::printf("opened\n");
    return 0;
}
