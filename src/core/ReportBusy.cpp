#include "ReportBusy.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

constexpr int kEventsEveryMs = 50;

} // namespace

ReportBusy::ReportBusy(QObject *report)
    : m_report(report)
{}

ReportBusy::~ReportBusy()
{
    while (m_depth > 0)
        end();
}

void ReportBusy::begin()
{
    // A report that draws a table inside a longer job keeps the outer dialog.
    if (m_depth++ > 0)
        return;
    auto *parent = qobject_cast<QWidget *>(m_report->parent());
    m_dialog =
        new QProgressDialog(tr("Pollwick is generating report right now... please wait..."), QString(), 0, 0, parent);
    m_dialog->setWindowTitle(tr("Generating Report"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(true);
    m_dialog->setMinimumDuration(0);
    m_dialog->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sinceEvents.start();
}

void ReportBusy::step()
{
    if (m_depth == 0 || m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    if (m_dialog)
        m_dialog->setValue(0);
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void ReportBusy::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    QApplication::restoreOverrideCursor();
    delete m_dialog.data();
}
