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

    // Installs a source (not owned); nullptr goes back to the real one.
    static void setInstance(RandomSource *source);
    static RandomSource *instance();
};

class SecondsSeededRandom final : public RandomSource
{
public:
    quint32 draw() override;
};
