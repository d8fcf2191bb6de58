/*
 * Gives a test a rank database on a file of its own and SQL helpers around it. rows() is the base
 * of the reading side: value(), texts(), snapshot() and travellingRows() all build on it, while
 * exec() carries addRankRow(). These go through m_db's connection and so see what the program's
 * own code wrote; writeFile() does not touch m_db and works on files that are not open yet.
 * addProfile() uses the methods of SqlDb rather than SQL.
 */
#include "RankDbFixture.h"

#include "SqliteFile.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// The path is worked out from m_env, so m_env has to stay declared ahead of m_path.
RankDbFixture::RankDbFixture(const QString &fileName)
    : m_env(std::make_unique<TestEnvironment>())
    , m_path(m_env->filePath(fileName))
{
    m_db = SqlDb::createInstance(m_path);
}

RankDbFixture::~RankDbFixture()
{
    // The database goes before the environment, whose temporary folder holds its file.
    SqlDb::destroyInstance();
    m_env.reset();
}

SqlDb *RankDbFixture::reopen(const QString &file)
{
    // The new path is kept, so a later reopen() without a name opens this file again and not the
    // first one.
    if (!file.isEmpty())
        m_path = QFileInfo(file).isAbsolute() ? file : m_env->filePath(file);
    m_db = SqlDb::createInstance(m_path);
    return m_db;
}

bool RankDbFixture::writeFile(const QString &path, const QStringList &statements)
{
    // Stops at the first failure; the statements before it have already run.
    for (const QString &statement : statements) {
        if (!SqliteFile::exec(path, statement))
            return false;
    }
    return true;
}

QList<QVariantList> RankDbFixture::rows(const QString &sql, const QVariantList &values) const
{
    QList<QVariantList> result;
    QSqlQuery query(m_db->database());
    if (!query.prepare(sql)) {
        qWarning().noquote() << "fixture:" << sql << query.lastError().text();
        return result;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning().noquote() << "fixture:" << sql << query.lastError().text();
        return result;
    }
    while (query.next()) {
        QVariantList row;
        // NULL as an invalid variant, so it stays apart from ''.
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.isNull(i) ? QVariant() : query.value(i));
        result.append(row);
    }
    return result;
}

QVariant RankDbFixture::value(const QString &sql, const QVariantList &values) const
{
    const QList<QVariantList> all = rows(sql, values);
    // No row at all and a NULL cell both come out as an invalid variant; use rows() to tell them
    // apart.
    return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
}

QStringList RankDbFixture::texts(const QString &sql, const QVariantList &values) const
{
    QStringList result;
    // Just the first column counts, and a NULL in it becomes an empty string.
    for (const QVariantList &row : rows(sql, values))
        result.append(row.value(0).toString());
    return result;
}

bool RankDbFixture::exec(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(m_db->database());
    if (!query.prepare(sql)) {
        qWarning().noquote() << "fixture:" << sql << query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    qWarning().noquote() << "fixture:" << sql << query.lastError().text();
    return false;
}

bool RankDbFixture::addRankRow(const QString &url, const QString &keyword, const QString &entry, const QString &time,
                               const QVariant &rank, const QVariant &competitors) const
{
    // "Google_USA_English" gives the engine "Google" and the language "USA_English"; an entry
    // without "_" is the engine as a whole, with '' as language.
    const qsizetype split = entry.indexOf(QLatin1Char('_'));
    // Empty but not null: a null QString would be stored as NULL instead of ''.
    const QString empty(QLatin1String(""));
    const bool unchecked = time.isEmpty();
    return exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                               "nup_rank, nup_url, nup_time, pro_url, compe) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {keyword, split < 0 ? entry : entry.left(split), split < 0 ? empty : entry.mid(split + 1),
                 unchecked ? QVariant(empty) : QVariant(0), empty, empty, rank,
                 unchecked ? empty : QString(QLatin1String("http://") + url + QLatin1Char('/') + keyword), time, url,
                 competitors});
}

QStringList RankDbFixture::snapshot() const
{
    QStringList lines;
    // Ordering by id makes two snapshots comparable line by line. Cells pass through toString(),
    // so the number 1 and the text '1' look the same here; travellingRows() keeps them apart.
    for (const char *table : {"projects", "keywords", "engines", "proxy", "note", "category", "groups"}) {
        for (const QVariantList &row :
             rows(QLatin1String("SELECT * FROM ") + QLatin1String(table) + QLatin1String(" ORDER BY id"))) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells.append(cell.isNull() ? QStringLiteral("<NULL>")
                                           : QLatin1Char('\'') + cell.toString() + QLatin1Char('\''));
            lines.append(QLatin1String(table) + QLatin1String(": ") + cells.join(QLatin1Char('|')));
        }
    }
    return lines;
}

bool RankDbFixture::addProfile(const QString &url, const QStringList &entries, const QStringList &keywords,
                               const QStringList &competitors) const
{
    KeywordProject project;
    project.setUrl(url);
    project.setCreateTime(QStringLiteral("2015-04-12(10:22:33)"));
    // The project comes first, since the later calls refer to it by its URL. When one fails, what
    // was added before it stays.
    if (!m_db->addProject(&project) || !m_db->setProfileEngines(url, entries.join(QLatin1Char(','))))
        return false;
    if (!keywords.isEmpty() && !m_db->addKeywords(keywords, url))
        return false;
    for (const QString &competitor : competitors) {
        if (!m_db->addCompetitor(competitor, url))
            return false;
    }
    return true;
}

// The base class opens the database before m_clock is made, so the fixed time holds only from then
// on; at the end the clock goes before the database closes.
DatedRankDbFixture::DatedRankDbFixture(const QDate &today)
    : m_clock(QDateTime(today, QTime(12, 0)))
{
    ProgramOptions::instance()->setDefault();
}

QStringList RankDbFixture::travellingRows() const
{
    QStringList lines;
    const QList<QPair<QString, QStringList>> tables{{QStringLiteral("projects"), m_db->getProjectsColumns()},
                                                    {QStringLiteral("keywords"), m_db->getKeywordsColumns()},
                                                    {QStringLiteral("engines"), m_db->getEnginesColumns()}};
    for (const auto &[table, allColumns] : tables) {
        QStringList cells;
        // mid(1) drops the first column of the list, which is how the id is left out. quote() is
        // also what keeps a NULL from turning the whole line to NULL, as || does with a NULL
        // operand.
        for (const QString &column : allColumns.mid(1))
            cells.append(QStringLiteral("quote(%1)").arg(column));
        for (const QString &line :
             texts(QStringLiteral("SELECT %1 FROM %2").arg(cells.join(QLatin1String("||'|'||")), table)))
            lines.append(table + QLatin1String(": ") + line);
    }
    // The query has no ORDER BY and the lines carry no id, so sorting is what makes two databases
    // comparable.
    lines.sort();
    return lines;
}
