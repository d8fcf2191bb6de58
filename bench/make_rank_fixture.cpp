// Writes a rank database of a chosen size, for trying the program or timing it
// on data like a long-time user's:
//   make_rank_fixture FILE [--quick] [--profiles N] [--keywords N]
//                          [--entries N] [--days N] [--competitors N]
//                          [--proxies N]
// Without sizes it writes the benchmarks' shared file, the small one with
// --quick. The file must not exist yet.

#include "BenchTools.h"
#include "model/SqlDb.h"
#include "support/RankFixtureGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: make_rank_fixture FILE [--quick] [--profiles N] [--keywords N] [--entries N] "
                             "[--days N] [--competitors N] [--proxies N]\n");
        return 2;
    }
    const QString file = args.takeFirst();
    if (QFile::exists(file)) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(file));
        return 2;
    }

    // The size the benchmarks write for themselves, so that a file made here
    // serves them as their own would.
    RankFixtureGenerator::Size size = BenchTools::largeSize();
    args.removeAll(QStringLiteral("--quick"));
    const std::pair<const char *, int *> options[] = {
        {"--profiles", &size.profiles}, {"--keywords", &size.keywords},       {"--entries", &size.entries},
        {"--days", &size.days},         {"--competitors", &size.competitors}, {"--proxies", &size.proxies}};
    while (args.size() >= 2) {
        const QString name = args.takeFirst();
        bool ok = false;
        const int value = args.takeFirst().toInt(&ok);
        bool known = false;
        for (const auto &option : options) {
            if (name == QLatin1String(option.first) && ok && value >= 0) {
                *option.second = value;
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "bad option %s\n", qPrintable(name));
            return 2;
        }
    }

    QElapsedTimer timer;
    timer.start();
    SqlDb *db = SqlDb::createInstance(file);
    if (!db->isOpen()) {
        BenchTools::fail(QStringLiteral("cannot open %1").arg(file));
        return 1;
    }
    const RankFixtureGenerator generator(size);
    QString error;
    const bool ok = generator.write(db->database(), &error);
    SqlDb::destroyInstance();
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("rank_rows: %lld rows\nwrite_time: %.3f s\n", static_cast<long long>(generator.rankRowCount()),
                timer.nsecsElapsed() / 1e9);
    return 0;
}
