#pragma once

// The pauses between keyword cycles of a rank run. Jobs are counted as
// keywords by their place in the job list: every enginesPerKeyword jobs make
// one keyword, and after every keywordsPerCycle keywords the run pauses before
// it reports the next job. The count follows the list places of the jobs
// reported, not how many have been reported.
class KeywordCycle
{
public:
    // A new run, or a pause that has ended.
    void restart() { m_counter = 1; }

    // Whether the run pauses before it reports the job at this place. Below 1,
    // enginesPerKeyword counts as 1 and keywordsPerCycle means no cycles.
    bool pauseBefore(int index, int enginesPerKeyword, int keywordsPerCycle);

    int counter() const { return m_counter; }

private:
    int m_counter = 1;
};
