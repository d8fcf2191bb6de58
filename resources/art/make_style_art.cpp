// Draws the panel style's pictures: the line-edit frames (enabled and
// disabled), the close button and the tool-bar extension arrows. Run it with
// the folder to write into (resources/style) and commit the results.
//
// The frames are stretched in nine pieces with 2-pixel margins, so only their
// outer two pixels matter; the centre stays clear and lets the field's own
// base colour through.
#include "ArtTools.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage frame(const QColor &border, const QColor &innerTop, const QColor &innerSide)
{
    QImage image = ArtTools::transparent(12, 12);
    QPainter p(&image);
    // The outer ring, with softened corner pixels.
    p.setPen(border);
    p.drawLine(1, 0, 10, 0);
    p.drawLine(1, 11, 10, 11);
    p.drawLine(0, 1, 0, 10);
    p.drawLine(11, 1, 11, 10);
    QColor corner = border;
    corner.setAlpha(border.alpha() / 3);
    p.setPen(corner);
    p.drawPoint(0, 0);
    p.drawPoint(11, 0);
    p.drawPoint(0, 11);
    p.drawPoint(11, 11);
    // A faint inner shadow along the top, lighter at the sides.
    p.setPen(innerTop);
    p.drawLine(1, 1, 10, 1);
    p.setPen(innerSide);
    p.drawLine(1, 2, 1, 10);
    p.drawLine(10, 2, 10, 10);
    p.end();
    return image;
}

QImage closeButton()
{
    QImage image = ArtTools::transparent(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cross;
    cross.moveTo(3, 3);
    cross.lineTo(9, 9);
    cross.moveTo(9, 3);
    cross.lineTo(3, 9);
    // A light halo keeps the dark cross readable on blue panels and light
    // windows alike.
    p.setPen(QPen(QColor(255, 255, 255, 140), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
    p.setPen(QPen(QColor(64, 64, 64, 230), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
    p.end();
    return image;
}

QImage extension()
{
    QImage image = ArtTools::transparent(10, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chevrons;
    for (qreal x : {1.5, 5.5}) {
        chevrons.moveTo(x, 3);
        chevrons.lineTo(x + 3, 6);
        chevrons.lineTo(x, 9);
    }
    // White on the panel with a dark shadow one pixel lower, as the arrows.
    p.setBrush(Qt::NoBrush);
    p.translate(0, 1);
    p.setPen(QPen(QColor(0, 0, 0, 100), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevrons);
    p.translate(0, -1);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevrons);
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QList<QDir> folders = ArtTools::outputFolders(argc, argv, {QStringLiteral("output folder")});
    if (folders.isEmpty())
        return 2;
    const QDir &out = folders.at(0);
    const bool ok = ArtTools::save(frame(QColor(0x8A, 0x9B, 0xB3), QColor(0, 0, 0, 28), QColor(0, 0, 0, 10)),
                                   out.filePath(QStringLiteral("inputfield.png"))) &&
                    ArtTools::save(frame(QColor(0xC4, 0xC7, 0xCC), QColor(0, 0, 0, 10), QColor(0, 0, 0, 0)),
                                   out.filePath(QStringLiteral("inputfield_disabled.png"))) &&
                    ArtTools::save(closeButton(), out.filePath(QStringLiteral("closebutton.png"))) &&
                    ArtTools::save(extension(), out.filePath(QStringLiteral("extension.png")));
    return ok ? 0 : 1;
}
