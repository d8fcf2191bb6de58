// Runs as the first instance of the program, with its application object and
// main window, and stops where the test says, so that a later start meets it
// at a chosen moment:
//   pollwick_close_helper
// It gives the rank database a profile, so that no start asks for one. Once
// its window is shown and its history loaded it prints "ready" and reads
// commands from its standard input, one a line:
//   hold   prints "holding" and reads the next command without returning to
//          the event loop, as a window busy with long work;
//   quit   quits as Ctrl+Q does; inside the close, once the window has begun
//          to save, it prints "closing" and reads a line before going on.
// It then ends as the program does.

#include "app/MainWindow.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"

#include <QAction>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

// Unbuffered, so that lines not read yet stay in the pipe for the notifier.
std::optional<QByteArray> readLine()
{
    QByteArray line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got <= 0)
            return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
        if (c == '\n')
            return line;
        line += c;
    }
}

void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Stops the close where it saves, with the later starts' channel as the close has left it.
class StopInClose final : public QObject
{
public:
    bool armed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched)) {
            armed = false;
            say("closing");
            readLine();
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    Platform::setApplicationIdentity();
    SingleApplication app(argc, argv, Startup::applicationId());
    if (app.isRunning()) {
        std::fprintf(stderr, "pollwick_close_helper: another instance runs\n");
        return 2;
    }
    ProgramOptions::instance()->load();
    SqlDb *db = SqlDb::instance();
    // A profile, so that no start asks for a first one.
    if (!db->isOpen() || !RankFixtureGenerator({1, 1, 1, 1, 0, 0}).write(db->database()))
        return 1;

    int result = 0;
    {
        MainWindow window;
        QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
        window.show();
        app.setActivationWindow(&window, true);
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
        if (!loaded.wait(30000))
            return 1;

        StopInClose stop;
        app.installEventFilter(&stop);
        QAction *quit = window.findChild<QAction *>(QStringLiteral("action_Quit"));
        if (!quit)
            return 1;
        std::function<void(const QByteArray &)> run = [&](const QByteArray &command) {
            if (command == "hold") {
                say("holding");
                if (const auto next = readLine())
                    run(*next);
            } else if (command == "quit") {
                stop.armed = true;
                quit->trigger();
            }
        };
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            if (const auto command = readLine())
                run(*command);
            else
                input.setEnabled(false);
        });
        say("ready");
        result = app.exec();
    }
    SqlDb::destroyInstance();
    return result;
}
