#include "ReportFixture.h"

#include "RankDbFixture.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

bool ReportFixture::addProfile(const RankDbFixture &db, const QString &url, const QStringList &keywords)
{
    KeywordProject project;
    project.setUrl(url);
    project.setCreateTime(QStringLiteral("2015-01-01(10:00:00)"));
    project.setKeywordCount(int(keywords.size()));
    if (!db.db()->addProject(&project))
        return false;
    // One by one, so their ids keep the order whatever their creation times.
    for (const QString &keyword : keywords) {
        if (!db.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, ?, ?)"),
                     {url, QStringLiteral("2015-01-01 10:00:00"), keyword}))
            return false;
    }
    return true;
}

bool ReportFixture::addRow(const RankDbFixture &db, const QString &profileUrl, const Row &row)
{
    const qsizetype split = row.entry.indexOf(QLatin1Char('_'));
    return db.exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                                  "nup_rank, nup_url, nup_time, pro_url) VALUES(?, ?, ?, ?, '', '', ?, ?, ?, ?)"),
                   {row.keyword, row.entry.left(split), row.entry.mid(split + 1), row.previous, row.rank, row.url,
                    row.time, profileUrl});
}

KeywordProject *ReportFixture::loadProfile(const QString &url, QObject *owner)
{
    SqlDb *db = SqlDb::instance();
    KeywordProject *project = db->getProject(url, owner);
    if (project)
        project->setKeywords(db->loadProfileKeywords(url, owner));
    return project;
}

QString ReportFixture::nameTag(const QString &url)
{
    return QLatin1Char('~') +
           QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QStringList ReportFixture::missingPictures(const QString &htmlFile, const QString &pictureFolder)
{
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + htmlFile};
    const QString document = QString::fromUtf8(file.readAll());
    const QString folder = QFileInfo(pictureFolder).absoluteFilePath();
    static const QRegularExpression source(QStringLiteral("src=\"([^\"]*)\""));
    QStringList missing;
    for (const QRegularExpressionMatch &match : source.globalMatch(document)) {
        const QString address = match.captured(1);
        const QUrl resolved = QUrl::fromLocalFile(htmlFile).resolved(QUrl(address));
        const QFileInfo picture(resolved.toLocalFile());
        if (!resolved.isLocalFile() || !picture.isFile() || picture.absolutePath() != folder)
            missing.append(address);
    }
    return missing;
}
