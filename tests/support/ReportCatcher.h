#pragma once

#include "platform/ErrorReporter.h"

#include <QList>
#include <QString>
#include <QStringList>

// Collects what core would have shown in a box, while it lives.
class ReportCatcher
{
public:
    struct Report
    {
        ErrorReporter::Severity severity;
        QString title;
        QString text;
    };

    ReportCatcher()
    {
        m_previous = ErrorReporter::setHandler(
            [this](ErrorReporter::Severity severity, const QString &title, const QString &text) {
                reports.append({severity, title, text});
            });
    }
    ~ReportCatcher() { ErrorReporter::setHandler(m_previous); }
    ReportCatcher(const ReportCatcher &) = delete;
    ReportCatcher &operator=(const ReportCatcher &) = delete;

    QList<Report> reports;

    QStringList titles() const
    {
        QStringList shown;
        for (const Report &report : reports)
            shown.append(report.title);
        return shown;
    }

private:
    ErrorReporter::Handler m_previous;
};
