// The panel style's hot paths while a tool button fades: one cross-fade frame
// blended at three sizes, and a tool bar of 30 panel tool buttons painted
// while one of them fades (what a 35 ms tick can cost). Medians over many
// frames; the fade's time comes from a test clock, so every frame blends.
// Prints "name: value unit" lines.

#include "BenchTools.h"
#include "style/ManhattanStyle.h"
#include "style/Transition.h"
#include "support/TestClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

const QDateTime kNoon(QDate(2024, 3, 1), QTime(12, 0));

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QImage noise(const QSize &size, quint32 seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int alpha = 128 + int(seed >> 25);
            line[x] = qPremultiply(qRgba(int(seed >> 8) & 0xff, int(seed >> 16) & 0xff, int(seed) & 0xff, alpha));
        }
    }
    return image;
}

void blend(const QSize &size)
{
    Transition transition;
    transition.startImage = noise(size, 1);
    transition.endImage = noise(size, 2);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    std::vector<double> frames;
    for (int i = 0; i < BenchTools::scaled(400, 20); ++i) {
        QElapsedTimer timer;
        timer.start();
        transition.blendFrames(&painter, target.rect(), (i % 100) / 100.0);
        frames.push_back(BenchTools::elapsedMs(timer));
    }
    BenchTools::print(qPrintable(QStringLiteral("style_blend_%1x%2").arg(size.width()).arg(size.height())),
                      median(frames), "ms");
}

bool toolBar()
{
    TestClock clock(kNoon);
    QApplication::setStyle(new ManhattanStyle(QStringLiteral("Fusion")));
    QMainWindow window;
    QToolBar *bar = window.addToolBar(QStringLiteral("Main"));
    const QIcon icon(QStringLiteral(":/update.png"));
    for (int i = 0; i < 30; ++i)
        bar->addAction(icon, QStringLiteral("Action %1").arg(i));
    window.resize(1920, 200);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return BenchTools::fail(QStringLiteral("the tool bar's window was not shown"));

    auto *fading = qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(12)));
    QImage barImage(bar->size(), QImage::Format_ARGB32_Premultiplied);
    QImage buttonImage(fading->size(), QImage::Format_ARGB32_Premultiplied);
    bar->render(&barImage);
    std::vector<double> barFrames;
    std::vector<double> buttonFrames;
    for (int i = 0; i < BenchTools::scaled(200, 20); ++i) {
        // Every frame is within a fade: the pointer moves on and off the
        // button every 60 ms of test time, and each fade runs 75 or 150 ms.
        clock.setNow(kNoon.addMSecs(i * 3));
        if (i % 20 == 0)
            fading->setAttribute(Qt::WA_UnderMouse, (i / 20) % 2 == 0);
        QElapsedTimer timer;
        timer.start();
        bar->render(&barImage);
        barFrames.push_back(BenchTools::elapsedMs(timer));
        timer.restart();
        fading->render(&buttonImage);
        buttonFrames.push_back(BenchTools::elapsedMs(timer));
    }
    BenchTools::print("style_toolbar_30_buttons_frame", median(barFrames), "ms");
    BenchTools::print("style_fading_button_frame", median(buttonFrames), "ms");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    blend(QSize(56, 56));
    blend(QSize(200, 58));
    blend(QSize(1920, 58));
    return toolBar() ? 0 : 1;
}
