#pragma once

// The waits of a rank run: the delay before each check, the pause between
// keyword cycles, an engine's own pause before its requests, and the pause
// between the profiles of the export that follows an update. A wait runs a
// local event loop on the calling thread, so that thread goes on serving its
// events. Tests install waits that return at once or when the test says so.
class Waits
{
public:
    enum class Kind { CheckDelay, CyclePause, EnginePause, ExportPause };

    virtual ~Waits() = default;
    virtual void wait(Kind kind, int milliseconds) = 0;

    // Waits through the installed instance.
    static void waitFor(Kind kind, int milliseconds);

    // Installs waits (not owned); nullptr goes back to real waits.
    static void setInstance(Waits *waits);
    static Waits *instance();
};

class SystemWaits final : public Waits
{
public:
    void wait(Kind kind, int milliseconds) override;
};
