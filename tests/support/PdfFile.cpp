#include "PdfFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString info(const QString &path, int page)
{
    const QString n = QString::number(page);
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path});
}

} // namespace

namespace PdfFile {

int pageCount(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info(path, 1));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF pageSize(const QString &path, int page)
{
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

QStringList imageObjects(const QString &path)
{
    // "page num type width height color comp bpc enc interp object ID ...";
    // soft masks are part of their image.
    QStringList objects;
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 10 && fields.at(2) == QLatin1String("image"))
            objects.append(fields.at(10));
    }
    return objects;
}

bool renderPage(const QString &path, int page, const QString &png)
{
    QString stem = png;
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

} // namespace PdfFile
