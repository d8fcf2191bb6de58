// Bulk edits on a rank database (without --file, 20 profiles x 100 keywords x
// 5 entries x 200 days): adding 1,000 keywords to a profile, duplicating a
// profile with its keywords, and removing the keywords of five profiles with
// their history, VACUUM included. Next to each the sqlite3 shell running the
// same statements on a copy of the file that has seen the same edits. The
// profiles are the file's own: the fourth gets the new keywords, the first is
// copied, the five from the sixth on (or the last five) lose their keywords.

#include "BenchTools.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>

using namespace BenchTools;

namespace {

struct Figure
{
    const char *name;
    double ms;
    double shellMs;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    TestEnvironment env;
    const QString given = rankDatabase(app.arguments(), env, QStringLiteral("ranks.db"));
    if (given.isEmpty())
        return 1;
    const WorkingCopies copies = workingCopies(given, env, QStringLiteral("edits.db"));
    SqlDb *db = copies.db;
    if (!db)
        return 1;
    const QString &shellFile = copies.shellFile;
    const QStringList profiles = rankFileFacts(app.arguments()).profiles;
    if (profiles.size() < 2) {
        std::fprintf(stderr, "the file has too few profiles to edit\n");
        return 1;
    }
    QList<Figure> figures;
    bool ok = true;

    // 1,000 new texts into one profile: each tested, then inserted, in one
    // transaction.
    const QString target = profiles.at(qMin<qsizetype>(3, profiles.size() - 1));
    QStringList texts;
    for (int i = 0; i < scaled(1000, 50); ++i)
        texts.append(QStringLiteral("added keyword %1").arg(i));
    QElapsedTimer timer;
    timer.start();
    ok = db->addKeywords(texts, target) && ok;
    const double addMs = elapsedMs(timer);
    QString script = QStringLiteral("BEGIN;\n");
    for (const QString &text : texts) {
        script += QLatin1String("SELECT 1 FROM keywords WHERE pro_id=") + literal(target) +
                  QLatin1String(" AND keyword_name=") + literal(text) + QLatin1String(" LIMIT 1;\n");
        script += QLatin1String("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(") + literal(target) +
                  QLatin1String(", '2024-07-01 08:00:00', ") + literal(text) + QLatin1String(");\n");
    }
    script += QLatin1String("COMMIT;\n");
    figures.append({"add_1000_keywords", addMs, shellMs(shellFile, script)});

    // A copy of profile 0 with its 100 keywords and 5 entries.
    const QString source = profiles.at(0);
    const QString copy = QStringLiteral("www.copy.example.com");
    const QStringList keywords = db->getKeywordNames(source);
    const QStringList entries = db->getProfileEngines(source);
    timer.restart();
    ok = db->duplicateProfile({copy}, keywords, entries, source) && ok;
    const double duplicateMs = elapsedMs(timer);
    script = QStringLiteral("SELECT groupname FROM projects WHERE pro_url=") + literal(source) +
             QLatin1String(";\nBEGIN;\nSELECT 1 FROM projects WHERE pro_url=") + literal(copy) +
             QLatin1String(" LIMIT 1;\nINSERT INTO projects(pro_url, create_time, engines, groupname) VALUES(") +
             literal(copy) + QLatin1String(", '2024-07-01(08:00:00)', ") + literal(entries.join(QLatin1Char(','))) +
             QLatin1String(", 'Brand#Generic');\n");
    for (const QString &keyword : keywords) {
        script += QLatin1String("SELECT 1 FROM keywords WHERE pro_id=") + literal(copy) +
                  QLatin1String(" AND keyword_name=") + literal(keyword) + QLatin1String(" LIMIT 1;\n");
        script += QLatin1String("SELECT groupname FROM keywords WHERE pro_id=") + literal(source) +
                  QLatin1String(" AND keyword_name=") + literal(keyword) + QLatin1String(";\n");
        script += QLatin1String("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname) VALUES(") +
                  literal(copy) + QLatin1String(", '2024-07-01 08:00:00', ") + literal(keyword) +
                  QLatin1String(", '');\n");
        for (const QString &entry : entries) {
            script += QLatin1String("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, "
                                    "lup_time, nup_rank, nup_url, nup_time, pro_url) VALUES(") +
                      literal(keyword) + QLatin1String(", ") + literal(entry.section(QLatin1Char('_'), 0, 0)) +
                      QLatin1String(", ") + literal(entry.section(QLatin1Char('_'), 1)) +
                      QLatin1String(", '', '', '', '', '', '', ") + literal(copy) + QLatin1String(");\n");
        }
    }
    script += QLatin1String("COMMIT;\n");
    figures.append({"duplicate_profile", duplicateMs, shellMs(shellFile, script)});

    // The keywords of five profiles with their rank rows (500 and 500,000 in
    // the generated file), then VACUUM over what is left of the file.
    QObject owner;
    QList<Keyword *> removed;
    const qsizetype firstRemoved = std::clamp<qsizetype>(profiles.size() - 5, 1, 5);
    for (const QString &url : profiles.mid(firstRemoved, 5))
        removed += db->loadProfileKeywords(url, &owner);
    timer.restart();
    ok = db->removeKeywords(removed) && ok;
    const double removeMs = elapsedMs(timer);
    script = QStringLiteral("BEGIN;\n");
    for (const Keyword *keyword : std::as_const(removed)) {
        script += QLatin1String("DELETE FROM keywords WHERE pro_id=") + literal(keyword->getProfileUrl()) +
                  QLatin1String(" AND keyword_name=") + literal(keyword->getName()) + QLatin1String(";\n");
    }
    for (const Keyword *keyword : std::as_const(removed)) {
        script += QLatin1String("DELETE FROM engines WHERE +pro_url=") + literal(keyword->getProfileUrl()) +
                  QLatin1String(" AND keyword_id=") + literal(keyword->getName()) + QLatin1String(";\n");
    }
    script += QLatin1String("COMMIT;\nVACUUM;\n");
    SqlDb::destroyInstance();
    figures.append({"remove_keywords_of_5_profiles_with_vacuum", removeMs, shellMs(shellFile, script)});

    if (!ok || keywords.isEmpty() || removed.isEmpty()) {
        std::fprintf(stderr, "an edit failed\n");
        return 1;
    }
    for (const Figure &figure : std::as_const(figures)) {
        print(figure.name, figure.ms, "ms");
        const QByteArray shellName = QByteArray("sqlite3_shell_equivalent_") + figure.name;
        const QByteArray ratioName = QByteArray("ratio_") + figure.name;
        print(shellName.constData(), figure.shellMs, "ms");
        print(ratioName.constData(), figure.ms / figure.shellMs, "x");
    }
    print("duplicated_keywords", double(keywords.size()), "keywords");
    print("removed_keywords", double(removed.size()), "keywords");
    print("sqlite3_shell_startup", shellStartMs(shellFile), "ms");
    return 0;
}
