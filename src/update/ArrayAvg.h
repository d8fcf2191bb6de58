#pragma once

#include <QList>

// A moving average: the mean of the last N numbers added. The downloader feeds
// it the bytes received in each second of a transfer and reads its speed from
// it. With N of 0 or less it keeps only the latest number.
class ArrayAvg
{
public:
    explicit ArrayAvg(int capacity);

    // Adds the sample, dropping the oldest once N are kept, and returns the
    // mean after adding.
    double add(float sample);
    // The mean of the kept samples; 0 when there are none.
    double avg() const;
    void clear() { m_samples.clear(); }

private:
    QList<float> m_samples;
    int m_capacity;
};
