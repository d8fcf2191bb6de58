#pragma once

#include <QApplication>
#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

#include <utility>

// Screens of chosen places for the offscreen platform, whose own one screen is
// 800 by 600: windows open, and message boxes wrap their text, at widths that
// follow the screen they are on. Given before the application starts, in a
// file that lives as long as it does.
namespace TestScreens {

using Screens = QList<std::pair<QString, QRect>>;

inline bool configure(QTemporaryFile &file, const Screens &screens)
{
    QStringList entries;
    for (const auto &[name, rect] : screens) {
        entries << QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "logicalDpi": 96})")
                       .arg(name)
                       .arg(rect.x())
                       .arg(rect.y())
                       .arg(rect.width())
                       .arg(rect.height());
    }
    const QByteArray configuration =
        QStringLiteral(R"({"screens": [%1]})").arg(entries.join(QStringLiteral(", "))).toUtf8();
    if (!file.open() || file.write(configuration) < 0 || !file.flush())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
    return true;
}

} // namespace TestScreens

// QTEST_MAIN for a widgets test on the offscreen platform with these screens,
// a TestScreens::Screens list.
#define POLLWICK_TEST_MAIN_ON_SCREENS(TestObject, ...)                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QTemporaryFile screens;                                                                                        \
        if (!TestScreens::configure(screens, TestScreens::Screens __VA_ARGS__))                                        \
            qFatal("cannot write the screens' configuration");                                                         \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
