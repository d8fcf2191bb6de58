#pragma once

// Free text, file, number and version functions shared by every part. They keep
// no state and may run on any thread.

#include <QString>
#include <QStringList>
#include <QUrl>

// Text pieces
QString copyRange(QString text, int start, int end);
QString copyBetween(QString text, QString startMarker, QString endMarker);
int getTokenCount(QString text, QString separator);
QString getToken(QString text, QString separator, int n);
QString slashesToUnderscores(QString text);
QString toForwardSlashes(QString text);
QString collapseWhitespace(QString text);

// Files and paths
QString uniqueFileName(QString path);
QString cleanFileName(QString name, QString replacement);
QString fileFolderPath(QString path);
QString fileNameOfPath(QString path);
QString fileSuffixWithDot(QString path);
QString replaceFileSuffix(QString path, QString suffix);

// Numbers and times
QString formatDecimal(float value, int decimals);
QString fileSizeText(int bytes);
float calculatePercent(float part, float whole);
QString durationText(int seconds, bool compact, bool negativeAllowed);
QString zeroPadded(int value, int width);
QString clockText(int seconds, QString separator, bool hideZeroHours, bool hideZeroMinutes, bool negativeAllowed);

// URLs
bool isHttpUrl(QString text);
bool isRtmpUrl(QString text);
bool isValidUrl(QString text, bool rtmpAllowed);
QString urlPathAndQuery(QUrl url);
QString decodePercentEscapes(QString text);

// Platform and versions
bool isWindowsVistaOrLater();
int versionSuffixValue(QString suffix);
QString versionSuffixText(QString version);
int compareVersions(QString first, QString second);

// HTML entities
QString namedEntityToNumeric(QString entity);
QChar entityToChar(QString entity);
QString decodeHtmlEntities(QString text);
QString numericEntityToNamed(QString entity);
QString encodeHtmlChar(QChar c, bool useNames);
QString encodeHtmlEntities(QString text);
