#include "RandomSource.h"

#include "Clock.h"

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
