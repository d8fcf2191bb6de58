#pragma once

#include "PeriodPresets.h"

#include <QDate>
#include <QDialog>
#include <QString>

class KeywordProject;
class Report;
class Ui_DialogReportExport;

// "Generate Report": one profile's report as HTML, PDF or CSV for a period,
// a rank band and an export folder. Generate writes the report through one
// fresh Report and accepts the dialog only when the report was written;
// reportFilePath() then names the file. Otherwise the dialog stays open:
// an empty folder or, for a one-day period, a day without any rank of the
// profile is refused with a box before anything is written, and a file that
// could not be written has been reported by the Report itself. Every press
// that passes the folder check saves the options.
//
// The basic CSV command narrows the form (setBasicCsvLayout) and asks for the
// basic writers (setBasicMode); the basic HTML command asks for the basic
// HTML layout through setBasicHtmlMode, never through its window title.
class DialogReportExport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogReportExport)

public:
    explicit DialogReportExport(QWidget *parent = nullptr);
    ~DialogReportExport() override;

    void setSaveDir(const QString &folder);
    QString saveDir() const;
    void setProfile(KeywordProject *project) { profile = project; }
    // "HTML", "PDF" or "CSV" exactly; other texts change nothing.
    void setReportFormat(const QString &format);
    void setBasicMode(bool on) { basicMode = on; }
    void setBasicHtmlMode(bool on) { m_basicHtmlMode = on; }
    void setBasicCsvLayout();
    QString reportFilePath() const { return reportFile; }
    QDate startDate() const;
    QDate endDate() const;
    int topRank() const;
    int bottomRank() const;
    void setBottomRank(int rank);
    // "html", "pdf" or "csv"; "html" when no format is checked.
    QString reportFormat() const;
    bool isAllProfiles() const { return allProfiles; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_toolButtonChooseSaveDir_clicked();
    void on_pushButtonExport_clicked();
    void on_pushButtonCancel_clicked();

private:
    // Which option groups the checked format uses.
    void updateFormatState();
    // The checks before writing: false after the box that says why.
    bool readyToExport(const QString &folder);
    void configure(Report &report) const;
    // Runs the export the format, the all-profiles box and the basic modes
    // choose; true when the file was written.
    bool runExport(Report &report, const QString &folder);

    Ui_DialogReportExport *ui;
    KeywordProject *profile = nullptr;
    QString reportFile;
    bool allProfiles = false;
    bool basicMode = false;
    bool m_basicHtmlMode = false;
    PeriodPresets m_presets;
};
