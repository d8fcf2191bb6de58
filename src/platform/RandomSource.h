#pragma once

#include <QtGlobal>

// The random numbers of the check delays and the key draws. The real source
// seeds a generator with the whole seconds since local midnight (Clock) before
// every draw, as the program always has, so checks that start in the same
// second draw the same number. Tests install numbers of their choice.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A number from 0 to 2^31 - 1.
    virtual quint32 draw() = 0;

    // A draw of the installed source.
    static quint32 next();
    // A draw that differs from the ones before it even within one second: from
    // a generator seeded once per process, or from the installed source while a
    // test has installed one. Chart colours past a palette come from here, so
    // the lines of one chart do not all get the same colour.
    static quint32 nextIndependent();

    // Installs a source (not owned); nullptr goes back to the real one.
    static void setInstance(RandomSource *source);
    static RandomSource *instance();
};

class SecondsSeededRandom final : public RandomSource
{
public:
    quint32 draw() override;
};
