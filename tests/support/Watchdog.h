#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a failure when the scope that made it has not
// been left within its time. For tests of a freeze: a GUI thread that hangs
// never comes back to a QTRY or a test timeout, so only another thread can
// end the test, and a frozen test must fail rather than hang its runner.
class Watchdog
{
public:
    Watchdog(std::string what, int seconds)
        : m_what(std::move(what))
        , m_thread([this, seconds] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_left; }))
                return;
            std::fprintf(stderr, "FAIL!  : frozen: %s did not end within %d s\n", m_what.c_str(), seconds);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        })
    {}

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_left = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_left = false;
    std::thread m_thread;
};
