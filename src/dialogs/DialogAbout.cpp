#include "DialogAbout.h"

#include "catalogue/ProgramConstants.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogabout.h"

namespace {
constexpr int kHeightWithoutCredits = 225;
constexpr int kHeightWithCredits = 372;
} // namespace

DialogAbout::DialogAbout(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogAbout)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Popup | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    ui->textEditCredits->hide();
    setFixedHeight(kHeightWithoutCredits);
    // The window takes focus only by click: Close gets it, so Enter closes.
    ui->pushButtonClose->setDefault(true);
    ui->pushButtonClose->setFocus();
    connect(ui->toolButtonCredits, &QToolButton::clicked, this, &DialogAbout::showCredits);
    connect(ui->labelWebSite, &QLabel::linkActivated, this, &DialogAbout::goToWebSite);
    setTexts();
}

DialogAbout::~DialogAbout()
{
    delete ui;
}

void DialogAbout::setTexts()
{
    ui->labelVersion->setText(tr("Version: %1").arg(programVersion()));
    // The address is a setting: a language pack cannot send the browser elsewhere.
    const QString address = ProgramOptions::instance()->getWebsiteUrl().toHtmlEscaped();
    ui->labelWebSite->setText(QStringLiteral("<p align=\"center\"><a href=\"%1\"><span style=\"font-family:'Tahoma'; "
                                             "font-weight:600; text-decoration:underline; color:#1f4e8c;\">%1</span>"
                                             "</a></p>")
                                  .arg(address));
}

void DialogAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setTexts();
    }
}

void DialogAbout::on_pushButtonClose_clicked()
{
    hide();
}

void DialogAbout::showCredits()
{
    // The height changes first, so the panel never shows squeezed.
    if (!ui->textEditCredits->isHidden()) {
        setFixedHeight(kHeightWithoutCredits);
        ui->textEditCredits->hide();
    } else {
        setFixedHeight(kHeightWithCredits);
        ui->textEditCredits->show();
    }
}

void DialogAbout::goToWebSite(const QString &link)
{
    openUrl(link);
}
