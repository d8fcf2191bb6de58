#pragma once

#include <QObject>

#include <atomic>

// Ends the waits that watch it before their time (Waits): set once, from any
// thread, when what they wait for no longer matters, such as a cancelled rank
// run. It lives on the thread that made it and must outlive its waits.
class WaitCancel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaitCancel)

public:
    explicit WaitCancel(QObject *parent = nullptr);
    ~WaitCancel() override;

    bool isCancelled() const { return m_cancelled.load(); }
    // Later calls do nothing.
    void cancel();

signals:
    // Reaches each waiting thread's event loop.
    void cancelled();

private:
    std::atomic<bool> m_cancelled{false};
};
