/*
 * Drives a PDF report form from filling it to running one export. The constructor loads profiles
 * and stored options into the widgets, setReportMode trims the form to one mode, and a change of
 * profile refills the keyword list. On OK the widgets are read once into a ReportChoice, and the
 * checks, the report's setup and the export work from that snapshot. A change to a mode has to be
 * followed through setReportMode, reportChoice, readyToExport and runExport.
 */
#include "DialogGraphicPdf.h"

#include "core/Report.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_dialoggraphicpdf.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMenu>

namespace {

// Compared by exact text and kept out of tr(): a translated value would match neither branch.
const QString kBasic = QStringLiteral("Basic");
const QString kGraphic = QStringLiteral("Graphic");

} // namespace

DialogGraphicPdf::DialogGraphicPdf(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogGraphicPdf)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The options need the room more than the keyword list: a long export
    // folder stays readable. A wider window widens the options.
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({250, 470});
    // The chart page is always A4; the size is only kept for later.
    ui->groupBoxCustomizeGraphPageSize->hide();
    const QDate today = Clock::today();
    ui->dateEditStartDate->setEnabled(false);
    ui->dateEditStartDate->setDate(today);
    ui->dateEditEndDate->setDate(today);

    m_presets.attach(this, ui->dateEditStartDate, ui->dateEditEndDate,
                     {ui->radioButtonDaily, ui->radioButtonWeekly, ui->radioButtonMonthly, ui->radioButtonQuarterly,
                      ui->radioButtonYearly});
    // By index, so a profile that is not found (index -1) empties the list.
    connect(ui->comboBoxProfile, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DialogGraphicPdf::loadProfileKeywords);
    // Filled only after the connect above: the first URL added to the empty box becomes current,
    // and that signal loads its keywords. Filled earlier, the keyword list would stay empty until
    // the user changed the profile.
    ui->comboBoxProfile->addItems(SqlDb::instance()->getProfileUrls());

    const ProgramOptions *options = ProgramOptions::instance();
    // findText gives -1 when the stored depth is not among the entries; the box then has no
    // choice, and reportChoice reads its empty text as 0.
    ui->comboBoxRankDepth->setCurrentIndex(ui->comboBoxRankDepth->findText(QString::number(options->getResultDepth()),
                                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    // From here the widgets mirror stored options. storeReportSettings writes the page size,
    // grouping and monthly values back on OK; the folder and the rank depth are read here but not
    // written back.
    ui->lineEditExportFolder->setText(options->getAutoExportLocation());
    ui->groupBoxCustomizeGraphPageSize->setChecked(options->getGraphUseCustomizedPageSize());
    ui->spinBoxGraphPageWidth->setValue(options->getGraphPageWidth());
    ui->spinBoxGraphPageHeight->setValue(options->getGraphPageHeight());
    ui->checkBoxSingleFileForGroup->setChecked(options->getGenerateSingleReportForEachGroup());
    ui->checkBoxAddMoreData->setChecked(options->getAddMoreDataInReportForMonthsAgo());
    ui->spinBoxAddMoreData->setValue(options->getMonthsAgoForAddMoreData());

    m_actionSelectAll = new QAction(tr("Select &All"), this);
    connect(m_actionSelectAll, &QAction::triggered, this, &DialogGraphicPdf::slotSelectAll);
    m_actionInvertSelection = new QAction(tr("&Invert Selection"), this);
    connect(m_actionInvertSelection, &QAction::triggered, this, &DialogGraphicPdf::slotUnselectAll);

    ui->groupBoxCustomizeDifInBasicReport->hide();
    ui->groupBoxBasicExtraOptions->hide();
    ui->groupBoxRankRange->hide();
}

DialogGraphicPdf::~DialogGraphicPdf()
{
    delete ui;
}

// Does not undo the other mode: going from Basic to Graphic would leave the longer periods hidden.
// The title takes the profile current at this moment and does not follow later changes, so select
// the profile first. Any other mode sets the title alone.
void DialogGraphicPdf::setReportMode(const QString &mode)
{
    m_reportMode = mode;
    const QString profile = ui->comboBoxProfile->currentText();
    if (mode == kGraphic) {
        setWindowTitle(tr("%1 - Graphic").arg(profile));
        ui->radioButtonDaily->hide();
        ui->radioButtonWeekly->setChecked(true);
    } else if (mode == kBasic) {
        setWindowTitle(tr("%1 - Basic").arg(profile));
        for (QRadioButton *button :
             {ui->radioButtonWeekly, ui->radioButtonMonthly, ui->radioButtonQuarterly, ui->radioButtonYearly}) {
            button->setEnabled(false);
            button->hide();
        }
        ui->groupBoxGraphicExtraOptions->hide();
        ui->groupBoxBasicExtraOptions->show();
        ui->groupBoxRankRange->show();
        ui->groupBoxCustomizeDifInBasicReport->show();
        ui->radioButtonDaily->show();
        ui->labelStartDate->hide();
        ui->dateEditStartDate->hide();
        // Day stays checked: the report day is the one date shown.
        ui->labelEndDate->setText(QStringLiteral("Date:"));
    } else {
        setWindowTitle(tr("%1").arg(profile));
    }
}

void DialogGraphicPdf::setCurrentProfile(const QString &url)
{
    // The index comes from a fresh query but is applied to the box filled in the constructor, so
    // both must list the profiles in the same order. An unknown URL gives -1, which clears the
    // selection.
    ui->comboBoxProfile->setCurrentIndex(SqlDb::instance()->getProfileUrls().indexOf(url));
}

QString DialogGraphicPdf::exportFolder() const
{
    return ui->lineEditExportFolder->text();
}

QDate DialogGraphicPdf::startDate() const
{
    return ui->dateEditStartDate->date();
}

QDate DialogGraphicPdf::endDate() const
{
    return ui->dateEditEndDate->date();
}

QStringList DialogGraphicPdf::selectedKeywords() const
{
    QStringList keywords;
    for (int row = 0; row < ui->listWidgetKeywords->count(); ++row) {
        const QListWidgetItem *item = ui->listWidgetKeywords->item(row);
        if (item->checkState() == Qt::Checked)
            keywords.append(item->text());
    }
    return keywords;
}

// Options of the other mode keep ReportChoice's defaults. In Basic, for instance, customPageSize
// stays false, so configure ignores the page width and height copied at the end.
DialogGraphicPdf::ReportChoice DialogGraphicPdf::reportChoice() const
{
    ReportChoice choice;
    choice.mode = m_reportMode;
    choice.profileUrl = ui->comboBoxProfile->currentText();
    choice.folder = exportFolder().trimmed();
    choice.startDate = startDate();
    choice.endDate = endDate();
    choice.topRank = ui->spinBoxTopRank->value();
    choice.bottomRank = ui->spinBoxBottomRank->value();
    // The deeper of the two ranks, whichever box it was typed in: 1 and 30 give 30, and so do 30
    // and 1. Graphic mode replaces this with the depth box further down.
    choice.topRankLimit = std::max(choice.topRank, choice.bottomRank);
    choice.keywords = selectedKeywords();
    if (m_reportMode == kBasic) {
        if (ui->groupBoxCustomizeDifInBasicReport->isChecked())
            choice.difValue = ui->spinBoxDifValue->value();
        choice.hideColorBlockInTable = ui->checkBoxHideColorBlockInTable->isChecked();
    } else if (m_reportMode == kGraphic) {
        // 0 when no depth is chosen: the report then takes resultDepth.
        choice.topRankLimit = ui->comboBoxRankDepth->currentText().toInt();
        choice.customPageSize = ui->groupBoxCustomizeGraphPageSize->isChecked();
        choice.hideColorBlockInGraph = ui->checkBoxHideColorBlockInGraph->isChecked();
    }
    choice.groupReports = ui->checkBoxSingleFileForGroup->isChecked();
    choice.pageWidth = ui->spinBoxGraphPageWidth->value();
    choice.pageHeight = ui->spinBoxGraphPageHeight->value();
    return choice;
}

void DialogGraphicPdf::slotSelectAll()
{
    for (int row = 0; row < ui->listWidgetKeywords->count(); ++row)
        ui->listWidgetKeywords->item(row)->setCheckState(Qt::Checked);
}

// Despite the name this flips each row: checked, unchecked, checked becomes unchecked, checked,
// unchecked. Right after slotSelectAll it clears every check.
void DialogGraphicPdf::slotUnselectAll()
{
    for (int row = 0; row < ui->listWidgetKeywords->count(); ++row) {
        QListWidgetItem *item = ui->listWidgetKeywords->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// The signal's position is relative to the widget, while a popup menu needs screen coordinates,
// which the cursor position already has. The menu lives on the stack and does not own the actions;
// the dialog does, so they can be used again.
void DialogGraphicPdf::on_listWidgetKeywords_customContextMenuRequested(const QPoint &)
{
    QMenu menu(this);
    menu.addAction(m_actionSelectAll);
    menu.addAction(m_actionInvertSelection);
    execMenu(&menu, QCursor::pos());
}

// Runs on each change of the profile box. The old rows are deleted and the new ones start checked,
// so ticks set for one profile are lost on switching away and back. The sort puts "Zoo" before
// "apple", as capitals have lower codes.
void DialogGraphicPdf::loadProfileKeywords()
{
    QStringList keywords = SqlDb::instance()->getKeywordNames(ui->comboBoxProfile->currentText());
    // By character code, as the stored texts compare.
    std::sort(keywords.begin(), keywords.end());
    ui->listWidgetKeywords->clear();
    for (const QString &keyword : std::as_const(keywords)) {
        auto *item = new QListWidgetItem(keyword, ui->listWidgetKeywords);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Browsing starts at the stored option, not at the folder now in the field. An empty answer leaves
// the field as it was.
void DialogGraphicPdf::on_pushButtonChooseFolder_clicked()
{
    QString start = ProgramOptions::instance()->getAutoExportLocation();
    if (start.isEmpty())
        start = QDir::currentPath();
    const QString folder = chooseFolder(this, tr("Choose Folder"), start, true);
    if (!folder.isEmpty())
        ui->lineEditExportFolder->setText(folder);
}

void DialogGraphicPdf::on_pushButtonCancel_clicked()
{
    reject();
}

// The settings are stored before the checks, so the options object keeps them even when the export
// is refused or fails. Each refusal returns without accept(), leaving the form open with its
// values for another try.
void DialogGraphicPdf::on_pushButtonOK_clicked()
{
    storeReportSettings();
    ReportChoice choice = reportChoice();
    if (!readyToExport(choice))
        return;
    choice.folder = readyExportFolder(this, choice.folder);
    if (choice.folder.isEmpty())
        return;
    ui->lineEditExportFolder->setText(choice.folder);
    // The report refers to the profile while it lives; both end with the press.
    KeywordProject profile;
    profile.setUrl(choice.profileUrl);
    // Declared after the profile and so destroyed before it; swapping the two declarations would
    // leave the report pointing at a dead profile during its own destruction.
    Report report(this);
    configure(report, choice, &profile);
    if (!runExport(report, choice))
        return;
    m_reportFile = report.getExportFile();
    accept();
}

void DialogGraphicPdf::storeReportSettings() const
{
    ProgramOptions *options = ProgramOptions::instance();
    options->setGraphUseCustomizedPageSize(ui->groupBoxCustomizeGraphPageSize->isChecked());
    options->setGraphPageWidth(ui->spinBoxGraphPageWidth->value());
    options->setGraphPageHeight(ui->spinBoxGraphPageHeight->value());
    options->setGenerateSingleReportForEachGroup(ui->checkBoxSingleFileForGroup->isChecked());
    options->setAddMoreDataInReportForMonthsAgo(ui->checkBoxAddMoreData->isChecked());
    options->setMonthsAgoForAddMoreData(ui->spinBoxAddMoreData->value());
}

bool DialogGraphicPdf::readyToExport(const ReportChoice &choice)
{
    // Without a folder the report would land in the file system's root.
    if (choice.folder.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Select Report Export Folder"),
                       tr("Please select a folder to save report first!"));
        return false;
    }
    // The day check is for Basic alone, and the || keeps Graphic from querying the database. It
    // looks at the end date, the one date Basic shows.
    if (choice.mode != kBasic || SqlDb::instance()->hasRecordsOnDate(choice.endDate, choice.profileUrl))
        return true;
    showMessageBox(this, QMessageBox::Information, tr("No Data"),
                   tr("Sorry, can not find any keywords data on date: %1, please update the profile first or choose a "
                      "valid date.")
                       .arg(choice.endDate.toString()));
    return false;
}

void DialogGraphicPdf::configure(Report &report, const ReportChoice &choice, KeywordProject *profile) const
{
    const ProgramOptions *options = ProgramOptions::instance();
    report.setCompanyName(options->getCompanyName());
    report.setCompanyEmail(options->getCompanyEmail());
    report.setCompanyLogo(options->getCompanyLogo());
    report.setDateFormat(options->getReportdateformat());
    report.setProfile(profile);
    report.setDifValue(choice.difValue);
    report.setTopRankLimit(choice.topRankLimit);
    report.setDateRange(choice.startDate, choice.endDate);
    report.setRankRange(choice.topRank, choice.bottomRank);
    report.setExportFormat(QStringLiteral("pdf"));
    // Names come from the profile and the period: both are set by now.
    report.setReportExportDir(choice.folder);
    report.setKeywords(choice.keywords);
    if (choice.customPageSize) {
        report.setGraphPageWidth(choice.pageWidth);
        report.setGraphPageHeight(choice.pageHeight);
    }
    report.setHideColorBlockInGraph(choice.hideColorBlockInGraph);
    report.setHideColorBlockInTable(choice.hideColorBlockInTable);
}

// Grouping picks between two exports in each mode. A mode that is neither Basic nor Graphic runs
// nothing and returns true, so OK accepts the dialog without an export.
bool DialogGraphicPdf::runExport(Report &report, const ReportChoice &choice) const
{
    if (choice.mode == kGraphic)
        return choice.groupReports ? report.doGraphicGroupReport() : report.doGraphicKeywordsExport();
    if (choice.mode == kBasic)
        return choice.groupReports ? report.doBasicGroupReport() : report.doBasicKeywordsExport();
    return true;
}
