#include "SummaryInfoBar.h"

#include "ElidedNames.h"
#include "dialogs/DialogHelpCenter.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_summaryinfobar.h"
#include "update/NewsGetter.h"

#include <QInputDialog>
#include <QMenu>

namespace {

const char *const kLinkProperty = "LinkProperty";

} // namespace

SummaryInfoBar::SummaryInfoBar(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_SummaryInfoBar)
{
    ui->setupUi(this);

    m_periodMenu = new QMenu(this);
    const auto addPeriod = [this](const QString &text, int days) {
        auto *action = new QAction(text, this);
        action->setData(days);
        connect(action, &QAction::triggered, this, &SummaryInfoBar::slotSetDifDays);
        m_periodMenu->addAction(action);
        return action;
    };
    addPeriod(tr("Default(Last Update)"), -1);
    addPeriod(tr("7 Days"), 7);
    addPeriod(tr("30 Days"), 30);
    m_periodMenu->addSeparator();
    m_customizeAction = addPeriod(tr("Customize Days"), 0);
    ui->pushButtonCustomizeDifDays->setMenu(m_periodMenu);

    const int days = ProgramOptions::instance()->getCustomizedDifDays();
    ui->pushButtonCustomizeDifDays->setText(days == -1 ? tr("dif: %1").arg(QStringLiteral("Default(Last Update)"))
                                                       : tr("dif: %1 day(s) ago").arg(days));

    m_newsGetter = new NewsGetter(this);
    connect(m_newsGetter, &NewsGetter::newsGotFinished, this, &SummaryInfoBar::slotShowNews);
    m_newsGetter->fetchNews();

    ui->btnNews->setStyleSheet(tr("QPushButton {font: bold; color: blue}"));
    ui->btnNews->setFocusPolicy(Qt::ClickFocus);
    // A lone "News" reads as a placeholder: the headline shows once there is one.
    ui->btnNews->hide();
}

SummaryInfoBar::~SummaryInfoBar()
{
    delete ui;
}

void SummaryInfoBar::slotSetDifDays()
{
    int days = ProgramOptions::instance()->getCustomizedDifDays();
    const auto *action = qobject_cast<const QAction *>(sender());
    if (!action)
        return;
    const QString text = action->text();

    if (action != m_customizeAction) {
        days = action->data().toInt();
        const QString label = days == -1 ? tr("dif: %1").arg(text) : tr("dif: %1 ago").arg(text);
        ui->pushButtonCustomizeDifDays->setText(label);
    } else {
        QInputDialog input(this);
        input.setInputMode(QInputDialog::IntInput);
        input.setWindowTitle(tr("Customize Dif Days"));
        input.setLabelText(tr("Please enter an integer value between 1 and 365:"));
        input.setIntRange(1, 365);
        input.setIntStep(1);
        input.setIntValue(days);
        if (execDialog(&input) == QDialog::Accepted && input.intValue() > 0) {
            days = input.intValue();
            ui->pushButtonCustomizeDifDays->setText(tr("dif: %1 days ago").arg(days));
        }
    }
    emit difChanged(days);
}

void SummaryInfoBar::slotShowNews(const QString &title, const QString &link)
{
    // A button reads "&" as the mark of a shortcut letter; a headline shows
    // as written.
    ui->btnNews->setText(ElidedNames::mnemonicSafe(title));
    ui->btnNews->setVisible(!title.trimmed().isEmpty());
    // The link comes from a fetched file: only a web address is kept.
    const QUrl url = strictWebLink(link);
    ui->btnNews->setProperty(kLinkProperty, url.isEmpty() ? QString() : url.toString());
}

void SummaryInfoBar::on_btnNews_clicked()
{
    const QString link = ui->btnNews->property(kLinkProperty).toString();
    if (!strictWebLink(link).isEmpty())
        openUrl(link);
}

void SummaryInfoBar::on_toolButtonQuickPrintProfile_clicked()
{
    emit quickPrint();
}

void SummaryInfoBar::on_pushButtonRefreshData_clicked()
{
    emit needRefreshData();
}

void SummaryInfoBar::on_pushButtonHelpCenter_clicked()
{
    DialogHelpCenter help(this);
    execDialog(&help);
}
