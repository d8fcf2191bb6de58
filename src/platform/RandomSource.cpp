#include "RandomSource.h"

#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <atomic>

namespace {
SecondsSeededRandom g_secondsSeeded;
std::atomic<RandomSource *> g_source{&g_secondsSeeded};
} // namespace

quint32 RandomSource::next()
{
    return g_source.load()->draw();
}

quint32 RandomSource::nextIndependent()
{
    RandomSource *installed = g_source.load();
    if (installed != &g_secondsSeeded)
        return installed->draw();
    // Seeded from the system's entropy once, on first use.
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    return generator.generate() >> 1;
}

void RandomSource::setInstance(RandomSource *source)
{
    g_source.store(source ? source : &g_secondsSeeded);
}

RandomSource *RandomSource::instance()
{
    return g_source.load();
}

quint32 SecondsSeededRandom::draw()
{
    const quint32 seconds = quint32(Clock::now().time().msecsSinceStartOfDay() / 1000);
    QRandomGenerator generator(seconds);
    return generator.generate() >> 1;
}
