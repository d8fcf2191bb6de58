#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// A written PDF read back with poppler-utils, as a reader would see it.
namespace PdfFile {

// Page count (0 when the file does not read) and the first page's size in
// points.
int pageCount(const QString &path);
QSizeF pageSize(const QString &path, int page = 1);
// The text of one page, laid out as on the page (runs of spaces are not
// kept exactly), ligatures read as letters.
QString pageText(const QString &path, int page);
// The stored object of each image drawn, page by page: an image drawn on
// several pages from one object is stored once.
QStringList imageObjects(const QString &path);
// Renders one page to `png` at 96 dots per inch for a person to look at.
bool renderPage(const QString &path, int page, const QString &png);

} // namespace PdfFile
