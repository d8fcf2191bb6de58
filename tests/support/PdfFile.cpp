/*
 * Turns the output of the poppler command-line tools into page counts, sizes, words, image boxes
 * and pictures. The queries start a process through run() and parse what it prints: by regular
 * expression for pdfinfo, by column for pdfimages and as XML for word and image boxes. Words and
 * boxes are in points from the top-left corner, while wholeIn() and wordsIn() take 96-per-inch
 * pixels and convert them with points(). Word lists are plain values, so one reading by words() or
 * pages() can serve many checks.
 */
#include "PdfFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Gives back whatever was printed, even after a failure, so a caller that passes no `ok` sees a
// missing program or an unreadable file as empty or partial output.
QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // False also when the program never started; exitStatus() and exitCode() alone would then
    // still look like success.
    const bool finished = process.waitForFinished(60000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Giving a page range makes pdfinfo print a size line with the page's number in it, which
// pageSize() looks for.
QString info(const QString &path, int page)
{
    const QString n = QString::number(page);
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path});
}

// The words whose middle lies in `area` (points), line by line from the top.
QList<PdfFile::Word> inArea(const QList<PdfFile::Word> &words, const QRectF &area)
{
    QList<PdfFile::Word> inside;
    for (const PdfFile::Word &word : words) {
        // A word across the edge is in or out as a whole: one from x 90 to 104 has its middle at
        // 97 and belongs to an area that ends at 100.
        if (area.contains(word.box.center()))
            inside.append(word);
    }
    // A line's words share their top; the next line's lies a line lower.
    std::sort(inside.begin(), inside.end(), [](const PdfFile::Word &a, const PdfFile::Word &b) {
        // Tops of 100 and 103 with a height of 10 count as one line, so the left edges decide; 100
        // and 112 are two lines.
        if (qAbs(a.box.top() - b.box.top()) > a.box.height() / 2)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    return inside;
}

// What a reader sees in `area` (points): the words whose middle lies in it,
// line by line from the top, joined by spaces. `past` gets those of them
// that reach out of `area`.
QString textIn(const QList<PdfFile::Word> &words, const QRectF &area, QStringList *past)
{
    const QList<PdfFile::Word> inside = inArea(words, area);
    QStringList texts;
    for (const PdfFile::Word &word : std::as_const(inside)) {
        texts.append(word.text);
        // Half a point of slack for the rounding of the reader's boxes.
        if (past && !area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box))
            past->append(word.text);
    }
    return texts.join(QLatin1Char(' '));
}

// The pages pdftotext reads with `arguments`, each word with its box.
QList<PdfFile::Page> boxedPages(const QStringList &arguments)
{
    // The trailing "-" sends the result to standard output, where run() collects it, instead of to
    // a file.
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"),
                             QStringList{QStringLiteral("-bbox")} + arguments + QStringList{QStringLiteral("-")}));
    QList<PdfFile::Page> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto value = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfFile::Page{QSizeF(value("width"), value("height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            // xMax and yMax are the opposite corner, not a size, hence the box from two points.
            const QRectF box(QPointF(value("xMin"), value("yMin")), QPointF(value("xMax"), value("yMax")));
            pages.last().words.append(
                PdfFile::Word{xml.readElementText().normalized(QString::NormalizationForm_KC), box});
        }
    }
    return pages;
}

} // namespace

namespace PdfFile {

int pageCount(const QString &path)
{
    // The count stands on a line among others, so ^ has to match at the start of any line, not
    // just of the whole output.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info(path, 1));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF pageSize(const QString &path, int page)
{
    // For page 2 this matches a line such as "Page    2 size: 595.28 x 841.89 pts". Without a
    // match the size is invalid, with a width of -1.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(page),
                           QRegularExpression::MultilineOption)
            .match(info(path, page));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString pageText(const QString &path, int page)
{
    const QString n = QString::number(page);
    // Ligatures such as "fi" come back as one character; read them as letters.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

QString text(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

QStringList imageObjects(const QString &path)
{
    // "page num type width height color comp bpc enc interp object ID ...";
    // soft masks are part of their image.
    QStringList objects;
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // The heading has "type" as its third field and the rule below it is a single field, so
        // both drop out here. The size test comes first because at() needs the index to exist.
        if (fields.size() > 10 && fields.at(2) == QLatin1String("image"))
            objects.append(fields.at(10));
    }
    return objects;
}

QList<Word> words(const QString &path, int page)
{
    const QString n = QString::number(page);
    // value(0) gives an empty page when nothing was read, so the result is then an empty list.
    return boxedPages({QStringLiteral("-f"), n, QStringLiteral("-l"), n, path}).value(0).words;
}

QList<Page> pages(const QString &path)
{
    return boxedPages({path});
}

QList<QRectF> imageBoxes(const QString &path, int page)
{
    // pdftohtml writes the images beside its output and measures in whole
    // units of its zoom: its page's width against the page's points gives
    // the scale.
    QTemporaryDir dir;
    const QString n = QString::number(page);
    QXmlStreamReader xml(
        run(QStringLiteral("pdftohtml"),
            {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-zoom"), QStringLiteral("2"),
             QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, dir.filePath(QStringLiteral("page"))}));
    // The width is -1 when the size does not read; the scale then stays 0 and no box is returned.
    const qreal points = pageSize(path, page).width();
    qreal scale = 0;
    QList<QRectF> boxes;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto value = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        // On a page of 612 points given as 1224 units the scale is 2, and an image at left 100
        // lies at 50 points. The page element comes before its images, so the scale is known by
        // then.
        if (xml.name() == QLatin1String("page") && points > 0)
            scale = value("width") / points;
        else if (xml.name() == QLatin1String("image") && scale > 0)
            boxes.append(
                QRectF(value("left") / scale, value("top") / scale, value("width") / scale, value("height") / scale));
    }
    return boxes;
}

QString wholeIn(const QList<Word> &words, const QRectF &pixels, const QString &whole)
{
    QStringList past;
    const QString text = textIn(words, points(pixels), &past);
    static const QRegularExpression space(QStringLiteral("\\s"));
    // textIn() puts one space between words whatever the gap on the page, so spaces are taken out
    // of both sides before comparing. Wrong text is reported ahead of words that reach past the
    // edge.
    if (QString(text).remove(space) != QString(whole).remove(space))
        return QStringLiteral("\"%1\" read for \"%2\"").arg(text, whole);
    if (!past.isEmpty())
        return QStringLiteral("past its box: %1").arg(past.join(QLatin1Char(' ')));
    return QString();
}

QString offPage(const QString &path)
{
    const QList<Page> all = pages(path);
    // Pages are counted from 0 here and from 1 in the message. A file that yields no pages gives
    // an empty result too.
    for (qsizetype page = 0; page < all.size(); ++page) {
        const QRectF sheet = QRectF(QPointF(0, 0), all.at(page).size).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const Word &word : all.at(page).words) {
            if (!sheet.contains(word.box))
                return QStringLiteral("page %1: %2").arg(page + 1).arg(word.text);
        }
    }
    return QString();
}

QList<Word> wordsIn(const QList<Word> &words, const QRectF &pixels)
{
    return inArea(words, points(pixels));
}

QRectF points(const QRectF &pixels)
{
    // 72 points and 96 pixels both make an inch, so a box at (96, 48) of 192 x 96 pixels becomes
    // (72, 36) and 144 x 72 points.
    const qreal scale = 72.0 / 96.0;
    return QRectF(pixels.topLeft() * scale, pixels.size() * scale);
}

bool renderPage(const QString &path, int page, const QString &png)
{
    QString stem = png;
    // pdftoppm adds ".png" to the name it is given, so "out.png" is passed as "out" and comes back
    // as "out.png".
    if (stem.endsWith(QLatin1String(".png")))
        stem.chop(4);
    const QString n = QString::number(page);
    bool ok = false;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), n,
         QStringLiteral("-l"), n, QStringLiteral("-singlefile"), path, stem},
        &ok);
    return ok && QFile::exists(png);
}

QImage renderBox(const QString &path, int page, const QRect &pixels)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("box"));
    const QString n = QString::number(page);
    bool ok = false;
    // At 96 dots per inch a pixel of the picture is a device pixel, so the box goes to the crop
    // options unscaled.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), n,
         QStringLiteral("-l"), n, QStringLiteral("-x"), QString::number(pixels.x()), QStringLiteral("-y"),
         QString::number(pixels.y()), QStringLiteral("-W"), QString::number(pixels.width()), QStringLiteral("-H"),
         QString::number(pixels.height()), QStringLiteral("-singlefile"), path, stem},
        &ok);
    // The picture is loaded into memory here, before the temporary folder is deleted on return.
    return ok ? QImage(stem + QStringLiteral(".png")) : QImage();
}

} // namespace PdfFile
