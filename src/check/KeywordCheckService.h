#pragma once

#include "check/KeywordCycle.h"
#include "model/EngineItem.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

struct CheckOptions;
class ProxyItem;
class QNetworkAccessManager;
class QThreadPool;
class WaitCancel;

// Runs a rank update: the main window hands in its check jobs (one keyword on
// one catalogue entry each) and the service runs them on its own thread pool,
// each after the day roll-over and its delay, through the checker of its
// engine (CheckerRegistry). Finished jobs are reported on the GUI thread in
// the order they finish, with optional pauses between keyword cycles.
//
// A check works on a copy of its job; the copy's results are written into the
// main window's job only when the job is reported. Checks that end after their
// run was cancelled therefore change nothing the main window holds, so its
// records never show a rank that was not stored.
//
// The service also holds the process-wide proxy list and asks the user, once
// per run, what to do when no assigned proxy works.
class KeywordCheckService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordCheckService)

public:
    explicit KeywordCheckService(QObject *parent = nullptr);
    // Cancels the run and waits until its running checks have ended.
    ~KeywordCheckService() override;

    // Starts a run over the jobs, after cancelling the run under way and
    // waiting for its running checks; that run then ends without
    // checkServiceFinished(). GUI thread.
    void startCheck(const QList<EngineItem *> &items);
    bool isRunning() const;
    // The number of the run under way, counting from 1; 0 once it has ended
    // (checkServiceFinished() was emitted) or before the first one.
    int activeRunNumber() const;

    // What a run does with one job on its pool thread: the day roll-over, the
    // delay, and the checker of the job's engine when it has one. A cancel
    // ends the delay, the checker's waits and its requests; a job cancelled in
    // its delay is not checked.
    static EngineItem *checkEngineItem(EngineItem *item, const WaitCancel *cancel = nullptr);
    // The cancel of the check running on the calling thread, or null.
    static const WaitCancel *checkCancel();

    // The threads the checks run on, one per processor core. Never Qt's
    // global pool: a check blocks its thread through its delay, its requests
    // and the proxy question, and Qt paints and converts images on the global
    // pool while the GUI thread waits for it, so a full global pool would
    // freeze the window.
    static QThreadPool *threadPool();

    // The run snapshot, filled by startCheck on the GUI thread before the
    // first job starts and only read while the run lasts: the service that
    // started it, the settings the run reads (checks read these, never the
    // options object), each profile's competitor URLs (competitor mode), and
    // the keys "profile URL#Engine_Area" of the jobs whose entry is assigned
    // to a proxy (proxy mode).
    static KeywordCheckService *runService();
    static const CheckOptions &runOptions();
    static QStringList runCompetitors(const QString &profileUrl);
    static bool isProxiedKey(const QString &key);

    // Replaces the process-wide proxy list; its items stay the caller's.
    static void setProxyList(const QList<ProxyItem *> &list);

    // What applyProxy answers for a check of a cancelled run that has no
    // working proxy: the check sends nothing.
    static constexpr int NoRequest = -2;

    // Sets on the check's manager the last proxy of the list that is assigned
    // to the engine key ("Google_USA_English") and not failed, and returns its
    // place in the list; `applied` gets the item. Without such a proxy the
    // user is asked (once per run). Only Ignore lets the check go on directly
    // (-1); after Cancel, or once the run has been cancelled from anywhere, the
    // answer is NoRequest: a user who turned proxy mode on never wants a
    // request sent without the proxy. `applied` is then nullptr. Pool thread;
    // a checker calls it at most once per check.
    int applyProxy(const QString &engineKey, QNetworkAccessManager *manager, ProxyItem **applied = nullptr);

    // Marks the proxy a failed request went through, so no later check uses
    // it until the list is read again. A proxy that is no longer in the list
    // (it was replaced during the run) is left alone.
    static void markProxyFailed(ProxyItem *proxy);

    // The engines' checkers (CheckerFrame): each runs one job's check on the
    // calling pool thread and writes its outcome into the job; 0 always.
    int checkGoogle(EngineItem *item);
    int checkBing(EngineItem *item);
    int checkYahoo(EngineItem *item);
    int checkAsk(EngineItem *item);
    int checkAol(EngineItem *item);

    // Jobs counted as one keyword by the keyword cycles; the main window sets
    // it before each run.
    int enginesPerKeyword = 1;

public slots:
    // Jobs not yet started never start; running checks end but are not
    // reported. checkServiceFinished() follows once they have ended.
    void cancelKeywordCheck();
    // The same, for when the program goes away.
    void quitService();

signals:
    void checkServiceFinished();
    void progressValueChanged();
    void engineItemChanged(EngineItem *item);
    // The user cancelled the run from the proxy question.
    void readyToCancelUpdate();

private slots:
    void handleFinishedEngineItem(int index);
    void watcherFinished();
    void handleProxyModeError(int run);

private:
    class Run;

    void cancelRun();
    void closeProxyQuestion();
    void retire(Run *run);
    void fillRunSnapshot(const QList<EngineItem *> &items);
    void reportJob(Run *run, int index);
    // False when the run was cancelled or replaced during the pause.
    bool pauseBetweenCycles(Run *run, int index);
    void endRun(Run *run);

    static QList<ProxyItem *> proxyList;
    static QMutex proxyListMutex;

    Run *m_run = nullptr;
    KeywordCycle m_cycle;

    // Guarded by proxyListMutex.
    bool proxyErrorShown = false;
    bool proxyQuestionOpen = false;
    QWaitCondition proxyQuestionAnswered;
    int runNumber = 0;
};
