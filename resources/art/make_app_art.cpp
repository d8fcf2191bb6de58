// Draws Pollwick's own pictures: the window and tray icons, the splash
// background, the green bulb of the popup notice, the note buttons, the
// rank-band discs, the summary's notice sign and update-state faces (into
// resources/app), the branch arrows of the engine pickers' buttons (beside
// it, in resources/styles/black) and the rise and fall arrows of the HTML
// reports (into resources/report). Run it with the app and report folders and
// commit the results.
#include "ArtTools.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace {

const QColor kDeepBlue(0x1F, 0x4E, 0x8C);
const QColor kBlue(0x3D, 0x7B, 0xC5);
const QColor kLightBlue(0xCD, 0xDC, 0xEF);
const QColor kGreen(0x3F, 0xA8, 0x3A);

// The mark: a blue tile with three rising bars and a line that climbs past them.
void drawMark(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    QLinearGradient tile(r.topLeft(), r.bottomLeft());
    tile.setColorAt(0, kBlue.lighter(115));
    tile.setColorAt(1, kDeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(r, s * 0.2, s * 0.2);

    p.setBrush(QColor(255, 255, 255, 235));
    const qreal barWidth = s * 0.16;
    const qreal base = r.bottom() - s * 0.16;
    const qreal heights[] = {0.22, 0.38, 0.56};
    for (int i = 0; i < 3; ++i) {
        const qreal x = r.left() + s * (0.17 + i * 0.23);
        p.drawRoundedRect(QRectF(x, base - s * heights[i], barWidth, s * heights[i]), s * 0.03, s * 0.03);
    }

    QPainterPath climb;
    climb.moveTo(r.left() + s * 0.14, r.top() + s * 0.62);
    climb.cubicTo(r.left() + s * 0.40, r.top() + s * 0.58, r.left() + s * 0.55, r.top() + s * 0.30, r.left() + s * 0.84,
                  r.top() + s * 0.18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x9B, 0xE0, 0x6A), s * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(climb);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9B, 0xE0, 0x6A));
    p.drawEllipse(QPointF(r.left() + s * 0.84, r.top() + s * 0.18), s * 0.075, s * 0.075);
}

QImage mark(int size)
{
    // Drawn large and scaled down, so small sizes stay smooth.
    QImage big(256, 256, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(4, 4, 248, 248));
    p.end();
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage splash()
{
    QImage image(450, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0xF7, 0xFA, 0xFE));
    sky.setColorAt(1, kLightBlue);
    p.fillRect(image.rect(), sky);

    // A faint rank curve across the lower half, under the message.
    QPainterPath curve;
    curve.moveTo(0, 170);
    curve.cubicTo(120, 175, 230, 120, 450, 95);
    p.setPen(QPen(QColor(255, 255, 255, 170), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);

    p.drawImage(QPointF(24, 22), mark(64));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kDeepBlue);
    p.drawText(QPointF(102, 62), QStringLiteral("Pollwick"));

    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(13);
    p.setFont(tagline);
    p.setPen(kBlue.darker(120));
    p.drawText(QPointF(104, 82), QStringLiteral("Search rank tracking"));

    p.setPen(QPen(kBlue, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 449, 199));
    p.end();
    return image;
}

QImage greenBulb()
{
    QImage image = ArtTools::transparent(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The screw base.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x88, 0x8A, 0x85));
    p.drawRoundedRect(QRectF(17, 34, 14, 10), 2, 2);
    p.setBrush(QColor(0xBA, 0xBD, 0xB6));
    p.drawRect(QRectF(17, 36, 14, 2));
    p.drawRect(QRectF(17, 40, 14, 2));
    // The glass, lit from the upper left.
    QRadialGradient glass(QPointF(19, 14), 22);
    glass.setColorAt(0, QColor(0xD8, 0xF8, 0xC8));
    glass.setColorAt(0.45, kGreen.lighter(130));
    glass.setColorAt(1, kGreen.darker(130));
    p.setBrush(glass);
    p.setPen(QPen(kGreen.darker(160), 1.2));
    QPainterPath bulb;
    bulb.addEllipse(QPointF(24, 19), 15, 15);
    QPainterPath neck;
    neck.addRoundedRect(QRectF(17, 26, 14, 10), 3, 3);
    p.drawPath(bulb.united(neck));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(18, 13), 4, 3);
    p.end();
    return image;
}

// The change arrows of the report tables: green up for a rise, red down for
// a fall, sized for a line of small table text.
QImage changeArrow(bool rise)
{
    QImage image = ArtTools::transparent(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = rise ? kGreen : QColor(0xCC, 0x33, 0x33);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    const QPolygonF up({QPointF(6, 1.5), QPointF(10.5, 7), QPointF(8, 7), QPointF(8, 10.5), QPointF(4, 10.5),
                        QPointF(4, 7), QPointF(1.5, 7)});
    if (rise) {
        p.drawPolygon(up);
    } else {
        QTransform flip;
        flip.translate(0, 12);
        flip.scale(1, -1);
        p.drawPolygon(flip.map(up));
    }
    p.end();
    return image;
}

// The tree's branch arrows of the engine pickers' collapse and expand buttons:
// pointing right (closed) or down (open).
QImage branchArrow(bool open)
{
    QImage image = ArtTools::transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x34, 0x36));
    const QPolygonF arrow = open ? QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)})
                                 : QPolygonF({QPointF(5, 3), QPointF(11, 8), QPointF(5, 13)});
    p.drawPolygon(arrow);
    p.end();
    return image;
}

// The note manager's add, remove and edit buttons, 16 pixels: a green plus, a
// red minus and a pencil.
QImage noteButton(char kind)
{
    QImage image = ArtTools::transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == '+' || kind == '-') {
        const QColor fill = kind == '+' ? kGreen : QColor(0xCC, 0x33, 0x33);
        p.setPen(QPen(fill.darker(150), 1));
        p.setBrush(fill);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(1.5, 6, 13, 4), 1, 1);
        if (kind == '+') {
            QPainterPath upright;
            upright.addRoundedRect(QRectF(6, 1.5, 4, 13), 1, 1);
            shape = shape.united(upright);
        }
        p.drawPath(shape);
    } else {
        p.translate(8, 8);
        p.rotate(45);
        p.setPen(QPen(QColor(0x6A, 0x4A, 0x12), 1));
        p.setBrush(QColor(0xF2, 0xC1, 0x4E));
        p.drawRect(QRectF(-2, -7, 4, 10));
        p.setBrush(QColor(0xE8, 0x8C, 0x9A));
        p.drawRect(QRectF(-2, -8.5, 4, 1.5));
        p.setBrush(QColor(0xF5, 0xDE, 0xB3));
        p.drawPolygon(QPolygonF({QPointF(-2, 3), QPointF(2, 3), QPointF(0, 7.5)}));
    }
    p.end();
    return image;
}

// The rank-band tabs of the statistics window: a disc in the band's colour.
QImage bandDot(const QColor &color)
{
    QImage image = ArtTools::transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(6, 6), 8);
    shine.setColorAt(0, color.lighter(150));
    shine.setColorAt(1, color);
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(shine);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.end();
    return image;
}

// A 16-pixel warning sign: an orange triangle with an exclamation mark.
QImage notice()
{
    QImage image = ArtTools::transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(8, 1.5);
    triangle.lineTo(15, 14.5);
    triangle.lineTo(1, 14.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xB8, 0x5C, 0x00), 1));
    p.setBrush(QColor(0xF5, 0xA6, 0x23));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 5, 2, 5.5), 1, 1);
    p.drawEllipse(QRectF(7, 11.5, 2, 2));
    return image;
}

// A 16-pixel clock face for a keyword's updates today: filled for all of its
// engines, half for some, empty for none.
QImage updateState(int filledHalves)
{
    QImage image = ArtTools::transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face(1.5, 1.5, 13, 13);
    p.setPen(QPen(kDeepBlue, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(face);
    p.setPen(Qt::NoPen);
    p.setBrush(filledHalves == 2 ? kGreen : QColor(0xE8, 0xA3, 0x17));
    if (filledHalves == 2)
        p.drawEllipse(face.adjusted(2, 2, -2, -2));
    else if (filledHalves == 1)
        p.drawPie(face.adjusted(2, 2, -2, -2), 90 * 16, -180 * 16);
    p.setPen(QPen(filledHalves == 2 ? Qt::white : kDeepBlue, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
    p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QList<QDir> folders = ArtTools::outputFolders(
        argc, argv, {QStringLiteral("app pictures folder"), QStringLiteral("report pictures folder")});
    if (folders.isEmpty())
        return 2;
    const QDir &out = folders.at(0);
    const QDir &report = folders.at(1);
    // The style pictures live beside the application pictures.
    const QString styles = out.filePath(QStringLiteral("../styles/black"));
    QDir().mkpath(styles);
    const bool ok = ArtTools::save(branchArrow(false), QDir(styles).filePath(QStringLiteral("branch-closed.png"))) &&
                    ArtTools::save(branchArrow(true), QDir(styles).filePath(QStringLiteral("branch-open.png"))) &&
                    ArtTools::save(mark(128), out.filePath(QStringLiteral("Vivuravedo.png"))) &&
                    ArtTools::save(mark(16), out.filePath(QStringLiteral("app-icon16.png"))) &&
                    ArtTools::save(splash(), out.filePath(QStringLiteral("load-bg.png"))) &&
                    ArtTools::save(greenBulb(), out.filePath(QStringLiteral("bulb green.png"))) &&
                    ArtTools::save(changeArrow(true), report.filePath(QStringLiteral("plus.png"))) &&
                    ArtTools::save(changeArrow(false), report.filePath(QStringLiteral("minus.png"))) &&
                    ArtTools::save(noteButton('+'), out.filePath(QStringLiteral("16add.png"))) &&
                    ArtTools::save(noteButton('-'), out.filePath(QStringLiteral("16remove.png"))) &&
                    ArtTools::save(noteButton('e'), out.filePath(QStringLiteral("16Edit.png"))) &&
                    ArtTools::save(bandDot(QColor(62, 238, 87)), out.filePath(QStringLiteral("greenElipse.png"))) &&
                    ArtTools::save(bandDot(QColor(218, 242, 55)), out.filePath(QStringLiteral("yellowElipse.png"))) &&
                    ArtTools::save(bandDot(QColor(241, 169, 44)), out.filePath(QStringLiteral("orangeElipse.png"))) &&
                    ArtTools::save(notice(), out.filePath(QStringLiteral("notice.png"))) &&
                    ArtTools::save(updateState(2), out.filePath(QStringLiteral("allUpdated.png"))) &&
                    ArtTools::save(updateState(1), out.filePath(QStringLiteral("partialUpdated.png"))) &&
                    ArtTools::save(updateState(0), out.filePath(QStringLiteral("noUpdated.png")));
    return ok ? 0 : 1;
}
