#pragma once

class WaitCancel;

// The waits of a rank run: the delay before each check, the pause between
// keyword cycles, an engine's own pause before its requests, and the pause
// between the profiles of the export that follows an update, and the pauses
// of the version check. A wait runs a
// local event loop on the calling thread, so that thread goes on serving its
// events. A wait given a cancel ends as soon as that is cancelled (at once
// when it already is), so cancelling a run never waits out its delays; a wait
// on the GUI thread also ends when the application quits. Tests
// install waits that return at once or when the test says so.
class Waits
{
public:
    enum class Kind { CheckDelay, CyclePause, EnginePause, ExportPause, UpdatePause };

    virtual ~Waits() = default;
    // `cancel` may be null: the wait then lasts its time.
    virtual void wait(Kind kind, int milliseconds, const WaitCancel *cancel) = 0;

    // Waits through the installed instance.
    static void waitFor(Kind kind, int milliseconds, const WaitCancel *cancel = nullptr);

    // Installs waits (not owned); nullptr goes back to real waits.
    static void setInstance(Waits *waits);
    static Waits *instance();
};

// Serves events in slices of at most 100 ms until a monotonic deadline, which
// a change of the wall clock (midnight, daylight saving) neither shortens nor
// stretches, until the wait is cancelled, or until the waiting thread's event
// loops are told to end (the application quits), so a wait never holds up the
// program's end.
class SystemWaits final : public Waits
{
public:
    void wait(Kind kind, int milliseconds, const WaitCancel *cancel) override;
};
