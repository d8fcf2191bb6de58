#pragma once

#include "ReportCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

class QObject;
class QProgressDialog;

// The busy dialog of a report: "Generating Report", no cancel button, a busy
// indicator, window-modal over the report's parent when that is a widget, and
// the wait cursor, from begin() to end(). Between records it lets pending
// events run, at most every 50 ms so a long report does not spend its time
// redrawing.
class ReportBusy final : public ReportProgress
{
    Q_DECLARE_TR_FUNCTIONS(Report)

public:
    // `report` is the report object; its parent hosts the dialog.
    explicit ReportBusy(QObject *report);
    ~ReportBusy() override;
    ReportBusy(const ReportBusy &) = delete;
    ReportBusy &operator=(const ReportBusy &) = delete;

    void begin() override;
    void step() override;
    void end() override;

private:
    QObject *m_report;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
    int m_depth = 0;
};
