#pragma once

#include "PeriodPresets.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class KeywordProject;
class QAction;
class QPoint;
class Report;
class Ui_DialogGraphicPdf;

// The PDF report window of the Basic and Graphic menus, in mode "Basic" (one
// day's ranks as tables) or "Graphic" (rank charts over a week to a year
// ending on the end date), for one profile: of the checked keywords in one
// file, or one file per keyword group of the profile.
//
// OK writes six report settings into the options object without saving them
// (the custom page size and its use, one file per group, the monthly blocks
// and their months); everything else goes to the report only. It then
// refuses, with a box and the dialog left open, an empty export folder and,
// in "Basic", a day without any rank of the profile. Otherwise it runs one
// export through a fresh Report and is accepted only when the report was
// written: reportFilePath() then names the file (the last group's file of a
// group report; empty when the profile has no group). A report that could
// not be written has told the user so itself, and the dialog stays open.
//
// It reads profiles and keywords through SqlDb and writes no rank data.
class DialogGraphicPdf final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogGraphicPdf)

public:
    // What OK hands to the report, as the form holds it now.
    struct ReportChoice
    {
        QString mode;
        QString profileUrl;
        QString folder; // trimmed
        QDate startDate;
        QDate endDate;
        int topRank = 0;
        int bottomRank = 0;
        int topRankLimit = 0;
        int difValue = -1; // off
        QStringList keywords;
        bool hideColorBlockInTable = false;
        bool hideColorBlockInGraph = false;
        bool groupReports = false;
        // Only passed on when the (hidden) custom page size is on.
        bool customPageSize = false;
        int pageWidth = 0;
        int pageHeight = 0;
    };

    explicit DialogGraphicPdf(QWidget *parent = nullptr);
    ~DialogGraphicPdf() override;

    // "Basic" or "Graphic": the window title (after the profile shown now)
    // and the widgets of that mode. Set once, before the dialog is shown.
    void setReportMode(const QString &mode);
    QString reportMode() const { return m_reportMode; }
    // Selects the profile and lists its keywords, all checked; a URL that is
    // no profile leaves none selected and the list empty.
    void setCurrentProfile(const QString &url);
    QString reportFilePath() const { return m_reportFile; }
    QString exportFolder() const;
    QDate startDate() const;
    QDate endDate() const;
    // The checked keywords, in list order.
    QStringList selectedKeywords() const;
    ReportChoice reportChoice() const;

private slots:
    void slotSelectAll();
    // Inverts every item's check.
    void slotUnselectAll();
    void on_listWidgetKeywords_customContextMenuRequested(const QPoint &);
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonChooseFolder_clicked();
    void loadProfileKeywords();

private:
    void storeReportSettings() const;
    // The refusals before writing: false after the box that says why.
    bool readyToExport(const ReportChoice &choice);
    void configure(Report &report, const ReportChoice &choice, KeywordProject *profile) const;
    // Runs the export the mode and the group choice ask for; true when it
    // was written.
    bool runExport(Report &report, const ReportChoice &choice) const;

    QString m_reportFile;
    QString m_reportMode{QStringLiteral("Basic")};
    QAction *m_actionInvertSelection = nullptr;
    QAction *m_actionSelectAll = nullptr;
    Ui_DialogGraphicPdf *ui;
    PeriodPresets m_presets;
};
