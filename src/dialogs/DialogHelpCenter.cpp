#include "DialogHelpCenter.h"

#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "settings/ProgramOptions.h"
#include "ui_dialoghelpcenter.h"

#include <QScrollArea>
#include <QUrl>

namespace {
const QString kPlacesArticle = QStringLiteral("https://pollwick.example.org/articles/why-rankings-differ");
const QString kCheckingArticle = QStringLiteral("https://pollwick.example.org/articles/checking-rankings");
} // namespace

DialogHelpCenter::DialogHelpCenter(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogHelpCenter)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The address is a setting: it goes into the page as text, never as markup.
    ui->textBrowser->setHtml(
        ui->textBrowser->toHtml().arg(ProgramOptions::instance()->getUpdateFailedHelpUrl().toHtmlEscaped()));
    ui->textBrowser_2->setHtml(ui->textBrowser_2->toHtml().arg(kPlacesArticle, kCheckingArticle));
    for (QTextBrowser *browser : {ui->textBrowser, ui->textBrowser_2})
        connect(browser, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { openUrl(url.toString()); });
    // The tool box shows each page in a scrolled area of its own, which
    // reports a minimum of a few pixels: every answer keeps a readable column.
    for (int page = 0; page < ui->toolBox->count(); ++page) {
        for (QWidget *up = ui->toolBox->widget(page); up && up != ui->toolBox; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(up)) {
                keepLinesVisible(area, 8, 50);
                break;
            }
        }
    }
}

DialogHelpCenter::~DialogHelpCenter()
{
    delete ui;
}
