/*
 * Sums the kept samples anew for each mean, so rounding errors do not build up from one call to
 * the next.
 */
#include "ArrayAvg.h"

ArrayAvg::ArrayAvg(int capacity)
    : m_capacity(capacity)
{}

double ArrayAvg::add(float sample)
{
    // The empty test matters for a capacity of 0, where the size test alone would remove from an
    // empty list.
    if (!m_samples.isEmpty() && m_samples.size() >= m_capacity)
        m_samples.removeFirst();
    m_samples.append(sample);
    return avg();
}

double ArrayAvg::avg() const
{
    if (m_samples.isEmpty())
        return 0;
    double sum = 0;
    for (const float sample : m_samples)
        sum += sample;
    return sum / double(m_samples.size());
}
