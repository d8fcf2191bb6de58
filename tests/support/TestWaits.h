#pragma once

#include "platform/Waits.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>

// Waits that return at once, or, for the kinds a test holds, when the test
// releases them or their cancel comes; a held wait keeps serving its thread's
// events meanwhile, so it stands for a wait of any length. Every wait is
// recorded. Installed while it lives.
class TestWaits final : public QObject, public Waits
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestWaits)

public:
    struct Record
    {
        Kind kind;
        int milliseconds;
    };

    TestWaits();
    ~TestWaits() override;

    void wait(Kind kind, int milliseconds, const WaitCancel *cancel) override;

    // Waits of this kind from now on last until released.
    void hold(Kind kind);
    // Ends the waits of this kind under way; later ones return at once.
    void release(Kind kind);

    QList<Record> records() const;
    // Waits of this kind under way now.
    int waiting(Kind kind) const;
    // Held waits that ended by their cancel.
    int cancelled() const;

signals:
    void released();
    // A held wait has begun, on the thread that waits (emitted from there).
    void heldWaitStarted(Waits::Kind kind);

private:
    mutable QMutex m_mutex;
    QList<Record> m_records;
    QSet<int> m_held;
    QHash<int, quint64> m_releases;
    QHash<int, int> m_waiting;
    int m_cancelled = 0;
};
