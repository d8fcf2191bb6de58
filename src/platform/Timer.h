#pragma once

#include <QObject>

class QTimer;

// A timer like QTimer whose time tests can run on a clock of their own: with a
// driver installed, the timers started from then on are handed to it and fire
// when it says so, so a 10 s time-out or a one-second sample runs without real
// waiting. Without a driver it is a plain QTimer. A timer belongs to the thread
// that made it and is used only there.
class Timer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Timer)

public:
    // What runs the timers' time; the real one is a QTimer per timer.
    class Driver
    {
    public:
        virtual ~Driver() = default;
        // Called on the timer's thread when it starts or is restarted; the
        // driver later calls fire() on that thread.
        virtual void started(Timer *timer) = 0;
        // Called on the timer's thread when it stops, fires as a single shot,
        // or goes away.
        virtual void stopped(Timer *timer) = 0;
    };

    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void setInterval(int milliseconds) { m_interval = milliseconds; }
    int interval() const { return m_interval; }
    bool isActive() const { return m_active; }

    // (Re)starts the timer with its interval, or with the one given.
    void start();
    void start(int milliseconds);
    void stop();

    // Installs a driver (not owned) for the timers started from now on;
    // nullptr goes back to real timers.
    static void setDriver(Driver *driver);

public slots:
    // The interval has passed: a single shot stops, then timeout() goes out.
    void fire();

signals:
    void timeout();

private:
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    QTimer *m_timer = nullptr;
    Driver *m_driver = nullptr;
};
