/*
 * Feeds a fixed list of numbers to whatever draws from RandomSource, with a mutex so that draws on
 * several threads each take their own turn.
 */
#pragma once

#include "platform/RandomSource.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

// Draws the numbers the test gives, in turn; the last one repeats. Installed
// while it lives.
class TestRandom final : public RandomSource
{
public:
    // An empty list becomes {0}, so draw() has an element to return.
    explicit TestRandom(const QList<quint32> &numbers)
        : m_numbers(numbers.isEmpty() ? QList<quint32>{0} : numbers)
    {
        RandomSource::setInstance(this);
    }
    ~TestRandom() override { RandomSource::setInstance(nullptr); }
    TestRandom(const TestRandom &) = delete;
    TestRandom &operator=(const TestRandom &) = delete;

    quint32 draw() override
    {
        QMutexLocker lock(&m_mutex);
        // With {5, 9} the draws give 5, 9, 9: the index stops at 1 while m_draws goes on counting.
        return m_numbers.at(qMin(m_draws++, int(m_numbers.size()) - 1));
    }
    int draws() const
    {
        QMutexLocker lock(&m_mutex);
        return m_draws;
    }

private:
    mutable QMutex m_mutex;
    QList<quint32> m_numbers;
    int m_draws = 0;
};
