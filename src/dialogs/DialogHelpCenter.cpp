#include "DialogHelpCenter.h"

#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_dialoghelpcenter.h"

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
}

DialogHelpCenter::~DialogHelpCenter()
{
    delete ui;
}
