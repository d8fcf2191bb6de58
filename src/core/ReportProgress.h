#pragma once

// What a report's long work tells whoever shows that it is busy: begin once,
// a step per record (the receiver decides how often it lets events run), end
// once.
class ReportProgress
{
public:
    virtual ~ReportProgress() = default;
    virtual void begin() = 0;
    virtual void step() = 0;
    virtual void end() = 0;
};
