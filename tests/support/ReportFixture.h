#pragma once

#include <QString>
#include <QStringList>

class KeywordProject;
class QObject;
class RankDbFixture;

// Profiles and rank rows for the report tests, written into the fixture's
// rank database with every value chosen (previous rank included).
namespace ReportFixture {

struct Row
{
    QString keyword;
    QString entry; // "Google_USA_English"
    QString time;  // "yyyy-MM-dd hh:mm:ss"
    int rank = 1;
    int previous = 0;
    QString url;
};

// A profile with its keywords, in this order.
bool addProfile(const RankDbFixture &db, const QString &url, const QStringList &keywords);
bool addRow(const RankDbFixture &db, const QString &profileUrl, const Row &row);
// The profile as the main window holds it: its keywords in stored order.
KeywordProject *loadProfile(const QString &url, QObject *owner);

// "~" and 16 hex digits of the SHA-256 of a profile URL: what a file name of
// the profile carries when it is cut, or shared with an older profile.
QString nameTag(const QString &url);

// The picture addresses of an HTML report that a browser would not find:
// each "src" resolved against the document's own address must name a file
// in the report's picture folder. Empty when every picture is there.
QStringList missingPictures(const QString &htmlFile, const QString &pictureFolder);

} // namespace ReportFixture
