#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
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
// The text of every page, the same way.
QString text(const QString &path);
// The stored object of each image drawn, page by page: an image drawn on
// several pages from one object is stored once.
QStringList imageObjects(const QString &path);
// A word of a page and the box its glyphs take, in points from the page's
// top-left corner. A reader's clipping is not applied: a word cut at the edge
// of its box still reads whole, with a box that reaches past the cut.
struct Word
{
    QString text;
    QRectF box;
};
QList<Word> words(const QString &path, int page);
// Every page's size in points and words, from one reading of the file.
struct Page
{
    QSizeF size;
    QList<Word> words;
};
QList<Page> pages(const QString &path);
// Where each image of a page is drawn, in points.
QList<QRectF> imageBoxes(const QString &path, int page);
// Empty when what a reader sees in `pixels` (a box in the reports' device
// pixels, 96 to the inch) is `whole`, spaces aside, and none of it reaches
// out of the box; else what is wrong.
QString wholeIn(const QList<Word> &words, const QRectF &pixels, const QString &whole);
// Empty when every word of every page lies on its page; else the first that
// does not.
QString offPage(const QString &path);
// The words whose middle lies in `pixels` (a box in device pixels), in
// reading order.
QList<Word> wordsIn(const QList<Word> &words, const QRectF &pixels);
// Device pixels of the reports' printers (96 per inch) as points.
QRectF points(const QRectF &pixels);

// Renders one page to `png` at 96 dots per inch for a person to look at.
bool renderPage(const QString &path, int page, const QString &png);
// What a reader shows of a box of one page, in the reports' device pixels (96
// per inch) and one pixel of the image to each; null when it does not render.
QImage renderBox(const QString &path, int page, const QRect &pixels);

} // namespace PdfFile
