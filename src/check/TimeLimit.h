#pragma once

#include <QObject>

class QTimer;

// The time limit of a check (all its requests together), of one request of
// the one-off search, or of reading a site's page for its meta keywords. It is made and started on the thread that
// waits, and emits expired() there once when the time is up. Tests install a driver that runs the limits out when the
// test says so instead of after real time.
class TimeLimit final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimeLimit)

public:
    enum class Kind { Check, Request, SitePage };

    // What runs the started limits out; the real one is a timer per limit.
    class Driver
    {
    public:
        virtual ~Driver() = default;
        // Called on the limit's thread; the driver later invokes expire() there.
        virtual void started(TimeLimit *limit) = 0;
        // Called on the limit's thread before it goes away.
        virtual void finished(TimeLimit *limit) = 0;
    };

    explicit TimeLimit(Kind kind, QObject *parent = nullptr);
    ~TimeLimit() override;

    static int milliseconds(Kind kind);

    Kind kind() const { return m_kind; }
    bool hasExpired() const { return m_expired; }

    void start();

    // Installs a driver (not owned) for the limits started from now on;
    // nullptr goes back to real timers.
    static void setDriver(Driver *driver);

public slots:
    // Runs the limit out now; later calls do nothing.
    void expire();

signals:
    void expired();

private:
    Kind m_kind;
    bool m_expired = false;
    QTimer *m_timer = nullptr;
    Driver *m_driver = nullptr;
};
