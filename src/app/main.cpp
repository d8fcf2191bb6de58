#include "model/SqlDb.h"
#include "platform/ErrorReporter.h"
#include "platform/Platform.h"
#include "settings/LanguageManager.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Platform::setApplicationIdentity();

    ErrorReporter::setHandler([](ErrorReporter::Severity severity, const QString &title, const QString &text) {
        QWidget *parent = QApplication::activeWindow();
        switch (severity) {
        case ErrorReporter::Severity::Information:
            QMessageBox::information(parent, title, text);
            break;
        case ErrorReporter::Severity::Warning:
            QMessageBox::warning(parent, title, text);
            break;
        case ErrorReporter::Severity::Critical:
            QMessageBox::critical(parent, title, text);
            break;
        case ErrorReporter::Severity::Fatal:
            QMessageBox::critical(nullptr, title, text, QMessageBox::Cancel);
            break;
        }
    });

    ProgramOptions *options = ProgramOptions::instance();
    options->load();

    QTranslator translator;
    const QString qmFile = LanguageManager::qmFileForLanguageFile(options->getLanguageFile(true));
    if (qmFile != QLatin1String("null") && translator.load(qmFile))
        QApplication::installTranslator(&translator);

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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pollwick"));
    window.resize(1000, 700);
    window.show();

    const int result = app.exec();
    options->save();
    return result;
}
