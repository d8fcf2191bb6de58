#include "DialogReportExport.h"

#include "core/Report.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogreportexport.h"

#include <QDir>
#include <QEvent>

#include <algorithm>

DialogReportExport::DialogReportExport(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogReportExport)
{
    ui->setupUi(this);
    const QDate today = Clock::today();
    ui->dateEditStartDate->setDate(today);
    ui->dateEditEndDate->setDate(today);
    ui->dateEditStartDate->setEnabled(false);

    m_presets.attach(this, ui->dateEditStartDate, ui->dateEditEndDate,
                     {ui->radioButtonDaily, ui->radioButtonWeekly, ui->radioButtonMonthly, ui->radioButtonQuarterly,
                      ui->radioButtonYearly, ui->radioButtonCustomize});

    for (QRadioButton *format : {ui->radioButtonHtml, ui->radioButtonPdf, ui->radioButtonCsv})
        connect(format, &QRadioButton::toggled, this, &DialogReportExport::updateFormatState);
    ui->groupBoxExtraInfo->hide();
    updateFormatState();
}

DialogReportExport::~DialogReportExport()
{
    delete ui;
}

void DialogReportExport::setSaveDir(const QString &folder)
{
    ui->lineEditSaveTo->setText(folder);
}

QString DialogReportExport::saveDir() const
{
    return ui->lineEditSaveTo->text();
}

void DialogReportExport::setReportFormat(const QString &format)
{
    QRadioButton *button = nullptr;
    if (format == QLatin1String("HTML"))
        button = ui->radioButtonHtml;
    else if (format == QLatin1String("PDF"))
        button = ui->radioButtonPdf;
    else if (format == QLatin1String("CSV"))
        button = ui->radioButtonCsv;
    if (!button)
        return;
    button->setChecked(true);
    button->setFocus();
}

void DialogReportExport::setBasicCsvLayout()
{
    ui->groupBoxOther->hide();
    ui->frameReportMoreOptions->hide();
    ui->groupBoxExtraInfo->show();
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->radioButtonPdf, ui->radioButtonHtml, ui->radioButtonWeekly, ui->radioButtonMonthly,
             ui->radioButtonQuarterly, ui->radioButtonYearly, ui->radioButtonCustomize})
        widget->hide();
    // 450 pixels, or what the folder hint needs on one line where the font is
    // wider (wrapped, it would break inside "->").
    setFixedWidth(std::max(450, minimumSizeHint().width()));
}

QDate DialogReportExport::startDate() const
{
    return ui->dateEditStartDate->date();
}

QDate DialogReportExport::endDate() const
{
    return ui->dateEditEndDate->date();
}

int DialogReportExport::topRank() const
{
    return ui->spinBoxTopRank->value();
}

int DialogReportExport::bottomRank() const
{
    return ui->spinBoxBottomRank->value();
}

void DialogReportExport::setBottomRank(int rank)
{
    ui->spinBoxBottomRank->setValue(rank);
}

QString DialogReportExport::reportFormat() const
{
    if (ui->radioButtonHtml->isChecked())
        return QStringLiteral("html");
    if (ui->radioButtonPdf->isChecked())
        return QStringLiteral("pdf");
    if (ui->radioButtonCsv->isChecked())
        return QStringLiteral("csv");
    return QStringLiteral("html");
}

void DialogReportExport::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogReportExport::updateFormatState()
{
    const bool csv = ui->radioButtonCsv->isChecked();
    ui->groupBoxRankSection->setEnabled(ui->radioButtonHtml->isChecked());
    ui->groupBoxOther->setEnabled(ui->radioButtonPdf->isChecked());
    ui->checkBoxExportAllToCsv->setVisible(csv);
    ui->checkBoxExportExtraInfoToCSV->setVisible(csv);
}

void DialogReportExport::on_toolButtonChooseSaveDir_clicked()
{
    QString start = ProgramOptions::instance()->getAutoExportLocation();
    if (start.isEmpty())
        start = QDir::currentPath();
    const QString folder = chooseFolder(this, tr("Save Report To Folder"), start, true);
    if (!folder.isEmpty())
        ui->lineEditSaveTo->setText(folder);
}

void DialogReportExport::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogReportExport::on_pushButtonExport_clicked()
{
    if (!readyToExport(ui->lineEditSaveTo->text().trimmed()))
        return;
    const QString folder = readyExportFolder(this, ui->lineEditSaveTo->text());
    if (folder.isEmpty())
        return;
    ui->lineEditSaveTo->setText(folder);
    Report report(this);
    configure(report);
    if (!runExport(report, folder))
        return;
    reportFile = report.getExportFile();
    accept();
}

bool DialogReportExport::readyToExport(const QString &folder)
{
    if (folder.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Select Report Export Folder"),
                       tr("Please select a folder to save report first!"));
        return false;
    }
    ProgramOptions::instance()->save();
    if (!ui->radioButtonDaily->isChecked())
        return true;
    const QDate day = endDate();
    if (profile && SqlDb::instance()->hasRecordsOnDate(day, profile->getUrl()))
        return true;
    showMessageBox(this, QMessageBox::Information, tr("No Data"),
                   tr("Sorry, can not find any keywords data on date: %1, please update the profile first or choose a "
                      "valid date.")
                       .arg(day.toString()));
    return false;
}

void DialogReportExport::configure(Report &report) const
{
    const ProgramOptions *options = ProgramOptions::instance();
    report.setCompanyName(options->getCompanyName());
    report.setCompanyEmail(options->getCompanyEmail());
    report.setCompanyLogo(options->getCompanyLogo());
    report.setDateFormat(options->getReportdateformat());
    report.setInsertLogo(options->getIsinsertlogo());
    report.setInsertAverageRank(ui->checkBoxInsertAverageRank->isChecked());
    report.setInsertTop10(ui->checkBoxInsertTop10->isChecked());
    report.setInsertTop30(ui->checkBoxInsertTop30->isChecked());
    report.setInsertTop50(ui->checkBoxInsertTop50->isChecked());
    report.setProfile(profile);
    report.setTopRankLimit(std::max(topRank(), bottomRank()));
    report.setDateRange(startDate(), endDate());
    report.setRankRange(topRank(), bottomRank());
}

bool DialogReportExport::runExport(Report &report, const QString &folder)
{
    const QString format = reportFormat();
    report.setExportFormat(format);
    report.setReportExportDir(folder);
    if (format == QLatin1String("html"))
        return m_basicHtmlMode ? report.exportBasicHtmlReport() : report.exportHtmlReport();
    if (format == QLatin1String("pdf"))
        return report.exportProfileToPdf();
    // Every CSV writer's answer counts: a stale file of the same name must
    // not pass for a new report.
    report.exportExtraInfo = ui->checkBoxExportExtraInfoToCSV->isChecked();
    if (ui->checkBoxExportAllToCsv->isChecked()) {
        allProfiles = true;
        return basicMode ? report.exportAllProfilesToBasicCsv() : report.exportAllProfilesToCsv();
    }
    return basicMode ? report.doExportBasicCSV() : report.exportRankHistoryCsv();
}
