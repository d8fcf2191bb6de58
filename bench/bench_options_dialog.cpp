// The options window: how long one opening takes (built, shown, its events
// handled, closed), with the list of every text encoding it fills, and how
// long OK takes with the options' save that follows it on a real settings
// file. Median and best of 20 openings; the machine may be shared, so the
// best is the steadier figure. Prints "name: value unit" lines.

#include "BenchTools.h"
#include "dialogs/DialogOptions.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>


using namespace BenchTools;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnvironment env;
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->save();

    QList<double> opening;
    QList<double> ok;
    int encodings = 0;
    for (int run = 0; run < scaled(20, 3); ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            DialogOptions dialog(options, 0);
            dialog.show();
            QCoreApplication::processEvents();
            encodings = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxReportEncodingList"))->count();
            opening.append(elapsedMs(timer));

            timer.restart();
            dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
            options->save();
            ok.append(elapsedMs(timer));
        }
    }
    print("options_dialog_open_median", median(opening), "ms");
    print("options_dialog_open_best", best(opening), "ms");
    print("options_dialog_encodings", encodings, "items");
    print("options_dialog_ok_and_save_median", median(ok), "ms");
    print("options_dialog_ok_and_save_best", best(ok), "ms");
    return 0;
}
