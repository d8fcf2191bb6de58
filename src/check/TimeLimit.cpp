/*
 * Runs a limit out through the installed driver or, without one, through a single-shot timer that
 * is a child of the limit; both ways end in expire().
 */
#include "TimeLimit.h"

#include <QTimer>

#include <atomic>

namespace {
std::atomic<TimeLimit::Driver *> g_driver{nullptr};
} // namespace

TimeLimit::TimeLimit(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{}

TimeLimit::~TimeLimit()
{
    if (m_driver)
        m_driver->finished(this);
}

int TimeLimit::milliseconds(Kind kind)
{
    switch (kind) {
    case Kind::Check:
        return 120000;
    case Kind::Request:
        return 30000;
    case Kind::SitePage:
        return 20000;
    }
    return 120000;
}

void TimeLimit::start()
{
    if (m_driver || m_timer)
        return;
    // Kept per limit, so finished() reaches the driver that got started(), even if setDriver() was
    // called in between.
    m_driver = g_driver.load();
    if (m_driver) {
        m_driver->started(this);
        return;
    }
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TimeLimit::expire);
    m_timer->start(milliseconds(m_kind));
}

void TimeLimit::setDriver(Driver *driver)
{
    g_driver.store(driver);
}

void TimeLimit::expire()
{
    if (m_expired)
        return;
    // Set before the signal, so a slot that calls expire() again returns at once.
    m_expired = true;
    emit expired();
}
