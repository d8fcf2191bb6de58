#include "app/ErrorBoxes.h"
#include "app/LoadingSplash.h"
#include "app/MainWindow.h"
#include "app/ProxyQuestionBox.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "catalogue/ProgramConstants.h"
#include "model/SqlDb.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "settings/LanguageManager.h"
#include "settings/ProgramOptions.h"
#include "update/Http.h"

#include <QFile>
#include <QTranslator>

int main(int argc, char *argv[])
{
    Platform::setApplicationIdentity();
    SingleApplication app(argc, argv, Startup::applicationId());
    const Startup::Arguments arguments = Startup::parseArguments(QCoreApplication::arguments());
    if (arguments.debug)
        Logging::enableDebugLines();

    ErrorBoxes::install();
    ProxyQuestionBox::install();

    if (!arguments.forceNewInstance && app.sendMessage(arguments.message, Startup::handOverTimeoutMs)) {
        qCInfo(lcApp) << "Handed the start-up message to the running instance";
        return 0;
    }
    qCInfo(lcApp).noquote() << (app.isRunning() ? "Starting beside a running instance"
                                                : "Starting as the first instance");

    // Before anything opens the rank database or reads where it lies, and only
    // when no other instance may have it open.
    if (!app.isRunning())
        Platform::moveOlderDefaultDataFile();
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    app.setStyleSheet(Startup::readStyleSheet(options->getStyleFile()));

    if (!arguments.noSplash) {
        LoadingSplash::instance()->show();
        qCDebug(lcApp) << "Start-up splash shown";
    }

    // From here on every translated text comes from the chosen language pack.
    QTranslator translator;
    const QString qmFile = LanguageManager::qmFileForLanguageFile(options->getLanguageFile(true));
    if (qmFile != QLatin1String("null") && translator.load(qmFile))
        QCoreApplication::installTranslator(&translator);

    // An older rank database gets indexes built over its rows; that can take
    // a while, and the splash says so.
    SqlDb::setUpgradeObserver(&LoadingSplash::showDatabaseUpgrade);
    // Without its rank database the program would run and store nothing; the
    // user has been told, and Cancel ends it. A data file that is gone gives
    // way to the default one at the next start.
    if (!SqlDb::instance()->isOpen()) {
        if (!QFile::exists(options->getDataFilePath())) {
            options->setDataFilePath(ProgramOptions::defaultDataFilePath());
            options->save();
        }
        return EXIT_FAILURE;
    }
    SqlDb::setUpgradeObserver({});

    LoadingSplash::instance()->showMessage(
        QCoreApplication::translate("LoadingSplash", "Loading data... please wait..."));
    // Paint the splash now: building the main window keeps this thread busy.
    QCoreApplication::processEvents();

    int result = 0;
    {
        MainWindow window;
        window.show();
        qCInfo(lcApp) << "Main window shown";

        QObject::connect(&app, &SingleApplication::messageAvailable, &window,
                         &MainWindow::SingleApplicationHandleMessage);
        app.setActivationWindow(&window, true);
        LoadingSplash::instance()->startCloseTimer();
        Http::setGlobalUserAgent(QStringLiteral("Pollwick-") + programVersion());
        if (!arguments.message.isEmpty())
            window.SingleApplicationHandleMessage(arguments.message);
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);

        result = app.exec();
    }
    options->save();
    // Closing the last connection folds what is left of the write-ahead log
    // into the rank file, so a copy of that file alone holds every row.
    SqlDb::destroyInstance();
    return result;
}
