#include "DialogOptions.h"

#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "views/ElidedNames.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>

#include <algorithm>

namespace {

const QString kScheduleTimeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");

// A combo box of index type shows the item at the stored position; a
// position it does not have leaves it without a current item.
void showIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

int findExactText(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The stored value stays when the box shows no item.
int savedIndex(const QComboBox *box, int stored)
{
    return box->currentIndex() >= 0 ? box->currentIndex() : stored;
}

const char kCaptionProperty[] = "caption";

// A button reads "&" as the mark of a shortcut letter: it shows the caption
// escaped for that and keeps it as typed.
void showCaption(QPushButton *button, const QString &caption)
{
    button->setProperty(kCaptionProperty, caption);
    button->setText(ElidedNames::mnemonicSafe(caption));
}

} // namespace

DialogOptions::DialogOptions(ProgramOptions *options, int pageIndex, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , options(options)
    , pageIndex(pageIndex)
{
    setupUi(this);
    resize(600, 450);
    // The Advanced page shows its one tab's content without a tab bar, also
    // where the program's style sheet gives tabs a border and padding.
    tabWidgetAdvanced->setStyleSheet(tr("QTabBar::tab{width: 0;height: 0;}"));
    tabWidgetAdvanced->setTabBarAutoHide(true);
    // The encoding is still filled and saved, but not offered.
    groupBoxReportEncoding->hide();
    initMenu();
    fillReportEncodings();
    loadOptions();
    // Shown even when loading left the format on its first item.
    on_comboBoxDateFormat_currentIndexChanged(options->getReportdateformat());
    labelSimpleNameExample->setText(
        tr("<b>(Example: example_com_report%1)</b>").arg(Clock::today().toString(QStringLiteral("MMdd"))));
    showCaptions();
    // Connected only now, so loading the stored order shows no notice.
    connect(comboBoxProfileListSort, &QComboBox::currentIndexChanged, this, &DialogOptions::showSortByCustomizedMsg);

    // The group boxes of the pages not shown first kept the frame measured
    // before the style sheet's rules for dialogs reached them, which put their
    // contents over their titles. Once polished, a style change lets each
    // measure its title again.
    ensurePolished();
    for (QGroupBox *box : findChildren<QGroupBox *>()) {
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(box, &change);
    }
}

DialogOptions::~DialogOptions() = default;

void DialogOptions::initMenu()
{
    treeWidget->setHeaderHidden(true);
    connect(treeWidget, &QTreeWidget::currentItemChanged, this, &DialogOptions::menuCurrentItemChanged);

    const std::pair<QString, const char *> items[] = {
        {tr("General"), ":options.png"},   {tr("Automatic"), ":export48.png"}, {tr("Schedule"), ":schedule.png"},
        {tr("API Key"), ":key.png"},       {tr("Report"), ":report.png"},      {tr("Updates"), ":Download.png"},
        {tr("Advanced"), ":advanced.png"},
    };
    for (const auto &[text, icon] : items) {
        auto *item = new QTreeWidgetItem(treeWidget);
        item->setText(0, text);
        item->setIcon(0, QIcon(QLatin1String(icon)));
    }
    treeWidget->topLevelItem(0)->setSelected(true);

    if (pageIndex != -1) {
        stackedWidget->setCurrentIndex(pageIndex);
        treeWidget->setCurrentItem(treeWidget->topLevelItem(pageIndex));
    }
}

void DialogOptions::menuCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    stackedWidget->setCurrentIndex(treeWidget->indexOfTopLevelItem(current));
    const auto setBold = [](QTreeWidgetItem *item, bool bold) {
        if (!item)
            return;
        QFont font = item->font(0);
        font.setBold(bold);
        item->setFont(0, font);
    };
    setBold(current, true);
    setBold(previous, false);
}

void DialogOptions::fillReportEncodings()
{
    QTextCodec *selected = QTextCodec::codecForName(options->getReportEncoding().toLatin1());
    if (!selected)
        selected = QTextCodec::codecForLocale();

    QList<int> mibs = QTextCodec::availableMibs();
    std::sort(mibs.begin(), mibs.end());
    // Non-negative numbers first, each group in ascending order.
    std::stable_partition(mibs.begin(), mibs.end(), [](int mib) { return mib >= 0; });

    for (int mib : std::as_const(mibs)) {
        QTextCodec *codec = QTextCodec::codecForMib(mib);
        if (!codec)
            continue;
        QString text = QString::fromLatin1(codec->name());
        for (const QByteArray &alias : codec->aliases())
            text += QStringLiteral(" / ") + QString::fromLatin1(alias);
        reportCodecs.append(codec);
        comboBoxReportEncodingList->addItem(text);
        if (codec == selected)
            comboBoxReportEncodingList->setCurrentIndex(reportCodecs.size() - 1);
    }
}

QString DialogOptions::askNewValue(const QString &current)
{
    QString text = current;
    return askText(this, tr("Enter a New Value"), tr("Please enter a new value: "), &text) ? text.trimmed() : current;
}

void DialogOptions::changeCaption(QPushButton *button, CaptionSetter setter)
{
    const QString text = askNewValue(button->property(kCaptionProperty).toString());
    showCaption(button, text);
    (options->*setter)(text);
}

void DialogOptions::showCaptions()
{
    showCaption(pushButtonAddress, options->getAddressText());
    showCaption(pushButtonTel, options->getTelText());
    showCaption(pushButtonEmail, options->getEmailText());
    showCaption(pushButtonBasicKPRF, options->getKprfText());
    showCaption(pushButtonBasicKPO, options->getKpoText());
    showCaption(pushButtonBasicSE, options->getSeText());
    showCaption(pushButtonBasicIT10, options->getInTop10Text());
    showCaption(pushButtonBasicIT30, options->getInTop30Text());
    showCaption(pushButtonBasicIT100, options->getInTop100Text());
    showCaption(pushButtonBasicNI100, options->getNotInTop100Text());
    showCaption(pushButtonBasicK, options->getKeywordText());
}

void DialogOptions::on_pushButtonBasicK_clicked()
{
    changeCaption(pushButtonBasicK, &ProgramOptions::setKeywordText);
}

void DialogOptions::on_pushButtonBasicIT100_clicked()
{
    changeCaption(pushButtonBasicIT100, &ProgramOptions::setInTop100Text);
}

void DialogOptions::on_pushButtonBasicNI100_clicked()
{
    changeCaption(pushButtonBasicNI100, &ProgramOptions::setNotInTop100Text);
}

void DialogOptions::on_pushButtonBasicIT10_clicked()
{
    changeCaption(pushButtonBasicIT10, &ProgramOptions::setInTop10Text);
}

void DialogOptions::on_pushButtonBasicIT30_clicked()
{
    changeCaption(pushButtonBasicIT30, &ProgramOptions::setInTop30Text);
}

void DialogOptions::on_pushButtonBasicSE_clicked()
{
    changeCaption(pushButtonBasicSE, &ProgramOptions::setSeText);
}

void DialogOptions::on_pushButtonBasicKPO_clicked()
{
    changeCaption(pushButtonBasicKPO, &ProgramOptions::setKpoText);
}

void DialogOptions::on_pushButtonEmail_clicked()
{
    changeCaption(pushButtonEmail, &ProgramOptions::setEmailText);
}

void DialogOptions::on_pushButtonTel_clicked()
{
    changeCaption(pushButtonTel, &ProgramOptions::setTelText);
}

void DialogOptions::on_pushButtonAddress_clicked()
{
    changeCaption(pushButtonAddress, &ProgramOptions::setAddressText);
}

void DialogOptions::on_pushButtonBasicKPRF_clicked()
{
    changeCaption(pushButtonBasicKPRF, &ProgramOptions::setKprfText);
}

void DialogOptions::on_comboBoxDateFormat_currentIndexChanged(int index)
{
    QString format;
    switch (index) {
    case 1:
        format = QStringLiteral("MM-dd-yyyy");
        break;
    case 2:
        format = QStringLiteral("dd-MM-yyyy");
        break;
    default:
        format = QStringLiteral("yyyy-MM-dd");
        break;
    }
    labelDateFormatExample->setText(tr("Example: ") + Clock::today().toString(format));
}

void DialogOptions::on_toolButtonChooseCompanyLogo_clicked()
{
    // Starts where the stored logo lies; a picture built into the program
    // has no folder on disk.
    const QString stored = options->getCompanyLogo();
    QString folder = QDir::currentPath();
    if (!stored.isEmpty() && !stored.startsWith(QLatin1Char(':')))
        folder = QFileInfo(stored).absolutePath();
    const QString file = chooseOpenFile(this, tr("Choose Logo"), folder, tr("Images (*.png *.jpeg *.jpg)"));
    if (!file.isEmpty())
        lineEditLogo->setText(file);
}

void DialogOptions::on_commandLinkButtonGetBingApiKey_clicked()
{
    openUrl(options->getBingApiSignupUrl());
}

void DialogOptions::on_commandLinkButtonCreateGoogleApiKey_clicked()
{
    openUrl(options->getGoogleApiSignupUrl());
}

void DialogOptions::on_commandLinkButtonCreateYahooAccount_clicked()
{
    openUrl(options->getYahooApiSignupUrl());
}

void DialogOptions::on_toolButtonExportLocation_clicked()
{
    const QString folder = chooseFolder(this, tr("Select Export Directory"), QDir::currentPath());
    if (!folder.isEmpty())
        lineEditExportFileLocation->setText(folder);
}

void DialogOptions::showSortByCustomizedMsg(int index)
{
    if (index == 2) {
        showMessageBox(this, QMessageBox::Information, tr("Sort by Customized"),
                       tr("You could customize the profiles and keywords order by clicking menu <b>Tools -> "
                          "Manage Profiles and Keywords Order</b> on main window."));
    } else {
        showMessageBox(this, QMessageBox::Information, tr("Sort Settings Changed"),
                       tr("If the sort settings changed from Customized to the other settings, then you need "
                          "manually restart Pollwick to get the profiles list in right order!"));
    }
}

void DialogOptions::loadOptions()
{
    pageIndex = stackedWidget->currentIndex();

    // General
    checkBoxRunAppOnStartup->setChecked(options->getRunOnWindowsStartup());
    checkBoxAutoUpdateAllProfiles->setChecked(options->getAutoUpdateOnStartup());
    checkBoxAutoPopupMessage->setChecked(options->getShowPopupAfterProfilesAutoUpdated());
    spinBoxPopupMessageSecs->setValue(options->getPopupMessageDisplayTime());
    checkBoxAutoMinimizeToTray->setChecked(options->getMinimizeToSystemTray());
    spinBoxCheckKeywordDelay->setValue(options->getCheckKeywordDelay());
    showIndex(comboBoxApplyDelayOnEngine, options->getApplayDelayIndex());
    groupBoxAdvancedDelay->setChecked(options->getIsUseAdvancedDelay());
    spinBoxNumberKeywordsCycle->setValue(options->getNumberOfKeywordsInCycle());
    spinBoxNumberMinuteCycle->setValue(options->getMinutesOfPerCycle());
    comboBoxResultDepth->setCurrentIndex(
        findExactText(comboBoxResultDepth, QString::number(options->getResultDepth())));
    showIndex(comboBoxDefaultDateRange, options->getDefaultDateRange());
    showIndex(comboBoxProfileListSort, options->getSortProfileListBy());
    checkBoxIsLoadLastCategory->setChecked(options->getIsLoadLastCategory());

    // Automatic
    checkBoxAutoExportProfiles->setChecked(options->getAutoExportProfilesData());
    checkBoxAutoExportProfilesBySchedule->setChecked(options->getAutoExportProfilesDataBySchedule());
    lineEditExportFileLocation->setText(options->getAutoExportLocation());
    comboBoxExportFormat->setCurrentIndex(findExactText(comboBoxExportFormat, options->getAutoExportFormat()));
    checkBoxUseSimpleNameForAutoReport->setChecked(options->getIsUseSimpleNameForAutoReport());
    checkBoxAddWeekMonthcolumnForDefaultReport->setChecked(options->getIsAddWeekMonthColumnForAutoReport());

    // Schedule
    groupBoxScheduleEnabled->setChecked(options->getScheduleEnabled());
    showIndex(comboBoxScheduleDay, options->getCheckForScheduleEvery() - 1);
    const QDateTime next = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    if (next.isValid())
        timeEditScheduleTime->setTime(next.time());

    // API Key
    groupBoxUseGoogleApi->setChecked(options->getIsUseGoogleApi());
    lineEditGoogleApiKey->setText(options->getGoogleApiKey());
    groupBoxUseYahooApi->setChecked(options->getIsUseYahooApi());
    lineEditYahooApiKey->setText(options->getYahooApiKey());
    groupBoxUseBingApi->setChecked(options->getIsUseBingApi());
    lineEditBingApiKey->setText(options->getBingApiKey());

    // Report; the encoding was chosen while its list was filled.
    lineEditCompanyName->setText(options->getCompanyName());
    lineEditCompanyEmail->setText(options->getCompanyEmail());
    lineEditLogo->setText(options->getCompanyLogo());
    lineEditCompanyAddress->setText(options->getCompanyAddress());
    lineEditTelephone->setText(options->getCompanyTelephone());
    lineEditWebsite->setText(options->getCompanyWebsite());
    showIndex(comboBoxDateFormat, options->getReportdateformat());
    checkBoxIsInsertLogo->setChecked(options->getIsinsertlogo());

    // Updates: the remainder of the signed division, so 7 shows "Daily".
    groupBoxCheckUpdatesStartup->setChecked(options->getCheckForUpdatesOnStartup());
    showIndex(comboBoxCheckUpdatesDuration, options->getCheckForUpdatesEvery() % 7);

    // Advanced
    checkBoxSortKeywordsByCreatedTime->setChecked(options->getSortKeywordsBy() == 0);
    checkBoxEnableCompetitorMode->setChecked(options->getIsEnableCompetitorMode());
    checkBoxGroupEngineMode->setChecked(options->getIsEnableGroupEngineMode());
}

void DialogOptions::saveOptions()
{
    options->setCanSendUpdateSignal(false);

    // General
    options->setRunOnWindowsStartup(checkBoxRunAppOnStartup->isChecked());
    options->setAutoUpdateOnStartup(checkBoxAutoUpdateAllProfiles->isChecked());
    options->setShowPopupAfterProfilesAutoUpdated(checkBoxAutoPopupMessage->isChecked());
    options->setPopupMessageDisplayTime(spinBoxPopupMessageSecs->value());
    options->setMinimizeToSystemTray(checkBoxAutoMinimizeToTray->isChecked());
    options->setCheckKeywordDelay(spinBoxCheckKeywordDelay->value());
    options->setApplayDelayIndex(savedIndex(comboBoxApplyDelayOnEngine, options->getApplayDelayIndex()));
    options->setIsUseAdvancedDelay(groupBoxAdvancedDelay->isChecked());
    options->setNumberOfKeywordsInCycle(spinBoxNumberKeywordsCycle->value());
    options->setMinutesOfPerCycle(spinBoxNumberMinuteCycle->value());
    if (comboBoxResultDepth->currentIndex() >= 0)
        options->setResultDepth(comboBoxResultDepth->currentText().toInt());
    options->setDefaultDateRange(savedIndex(comboBoxDefaultDateRange, options->getDefaultDateRange()));
    options->setSortProfileListBy(savedIndex(comboBoxProfileListSort, options->getSortProfileListBy()));
    options->setIsLoadLastCategory(checkBoxIsLoadLastCategory->isChecked());

    // Automatic
    options->setAutoExportProfilesData(checkBoxAutoExportProfiles->isChecked());
    options->setAutoExportProfilesDataBySchedule(checkBoxAutoExportProfilesBySchedule->isChecked());
    options->setAutoExportLocation(lineEditExportFileLocation->text());
    if (comboBoxExportFormat->currentIndex() >= 0)
        options->setAutoExportFormat(comboBoxExportFormat->currentText());
    options->setIsUseSimpleNameForAutoReport(checkBoxUseSimpleNameForAutoReport->isChecked());
    options->setIsAddWeekMonthColumnForAutoReport(checkBoxAddWeekMonthcolumnForDefaultReport->isChecked());

    // Schedule
    options->setScheduleEnabled(groupBoxScheduleEnabled->isChecked());
    if (comboBoxScheduleDay->currentIndex() >= 0)
        options->setCheckForScheduleEvery(comboBoxScheduleDay->currentIndex() + 1);
    options->setLastScheduleTime(nextScheduleTime(options->getCheckForScheduleEvery()));

    // API Key
    options->setIsUseGoogleApi(groupBoxUseGoogleApi->isChecked());
    options->setGoogleApiKey(lineEditGoogleApiKey->text());
    options->setIsUseYahooApi(groupBoxUseYahooApi->isChecked());
    options->setYahooApiKey(lineEditYahooApiKey->text());
    options->setIsUseBingApi(groupBoxUseBingApi->isChecked());
    options->setBingApiKey(lineEditBingApiKey->text());

    // Report
    options->setCompanyName(lineEditCompanyName->text());
    options->setCompanyEmail(lineEditCompanyEmail->text());
    options->setCompanyLogo(lineEditLogo->text());
    options->setCompanyAddress(lineEditCompanyAddress->text());
    options->setCompanyTelephone(lineEditTelephone->text());
    options->setCompanyWebsite(lineEditWebsite->text());
    options->setReportdateformat(savedIndex(comboBoxDateFormat, options->getReportdateformat()));
    options->setIsinsertlogo(checkBoxIsInsertLogo->isChecked());
    if (QTextCodec *codec = reportCodecs.value(comboBoxReportEncodingList->currentIndex()))
        options->setReportEncoding(QString::fromLatin1(codec->name()));

    // Updates
    options->setCheckForUpdatesOnStartup(groupBoxCheckUpdatesStartup->isChecked());
    options->setCheckForUpdatesEvery(comboBoxCheckUpdatesDuration->currentIndex() == 0 ? 0 : 8);

    // Advanced
    options->setSortKeywordsBy(checkBoxSortKeywordsByCreatedTime->isChecked() ? 0 : 99);
    options->setIsEnableCompetitorMode(checkBoxEnableCompetitorMode->isChecked());
    options->setIsEnableGroupEngineMode(checkBoxGroupEngineMode->isChecked());

    options->setCanSendUpdateSignal(true);
    pageIndex = stackedWidget->currentIndex();
}

QString DialogOptions::nextScheduleTime(int periodDays) const
{
    // A stored next time keeps its date: a new period applies from the next
    // run on, and a new time of day moves the next run within its day.
    const QDateTime stored = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    QDateTime next = stored.isValid() ? stored : Clock::now().addDays(periodDays);
    const QTime edited = timeEditScheduleTime->time();
    if (!stored.isValid() || edited != stored.time())
        next.setTime(edited);
    return next.toString(kScheduleTimeFormat);
}

void DialogOptions::on_pushButtonOk_clicked()
{
    saveOptions();
    QString error;
    QString started;
    if (!Platform::setStartWithSystem(checkBoxRunAppOnStartup->isChecked(), &error, &started)) {
        qCWarning(lcSettings) << "Cannot change the start with the system:" << error;
    } else if (checkBoxRunAppOnStartup->isChecked() && !Platform::desktopCanStart(started)) {
        showMessageBox(this, QMessageBox::Warning, tr("Start with the System"),
                       tr("The desktop will not start Pollwick with the system from <b>%1</b>: it does not start "
                          "programs whose path holds \"%\". Move Pollwick to a folder whose path has no \"%\", "
                          "then turn this option on again.")
                           .arg(QDir::toNativeSeparators(started).toHtmlEscaped()));
    }
    done(QDialog::Accepted);
}

void DialogOptions::on_pushButtonCancel_clicked()
{
    reject();
}
