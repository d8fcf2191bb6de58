#pragma once

#include <QList>
#include <QString>

class EngineItem;
class KeywordCheckService;
class MainWindow;

// Plays the rank checking service's side of a run in the main window, without
// checks: it shows the run's progress and reports jobs as the service reports
// a finished one (engineItemChanged, then progressValueChanged, on the GUI
// thread), so what runs is the window's own storing of each result.
class FakeServiceRun
{
public:
    explicit FakeServiceRun(MainWindow &window);

    // Every effective result of every profile, in list order.
    QList<EngineItem *> jobs() const;
    // Shows the progress of a run of `count` jobs.
    void begin(int count);
    // Gives the job a found result checked at `time` ("yyyy-MM-dd hh:mm:ss"),
    // the previous one rolled aside on a new day as a check does, and
    // reports it.
    void finish(EngineItem *job, int rank, const QString &time);

private:
    MainWindow &m_window;
    KeywordCheckService *m_service;
};
