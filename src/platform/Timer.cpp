#include "Timer.h"

#include <QTimer>

#include <atomic>

namespace {
std::atomic<Timer::Driver *> g_driver{nullptr};
} // namespace

Timer::Timer(QObject *parent)
    : QObject(parent)
{}

Timer::~Timer()
{
    stop();
}

void Timer::start(int milliseconds)
{
    m_interval = milliseconds;
    start();
}

void Timer::start()
{
    stop();
    m_active = true;
    m_driver = g_driver.load();
    if (m_driver) {
        m_driver->started(this);
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &Timer::fire);
    }
    m_timer->setSingleShot(m_singleShot);
    m_timer->start(m_interval);
}

void Timer::stop()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_timer)
        m_timer->stop();
    if (m_driver)
        m_driver->stopped(this);
    m_driver = nullptr;
}

void Timer::setDriver(Driver *driver)
{
    g_driver.store(driver);
}

void Timer::fire()
{
    if (!m_active)
        return;
    if (m_singleShot)
        stop();
    emit timeout();
}
