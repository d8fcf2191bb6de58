#include "KeywordCheckService.h"

#include "check/CheckOptions.h"
#include "check/CheckerRegistry.h"
#include "check/ProxyQuestion.h"
#include "model/ProxyAssignmentKey.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "platform/Logging.h"
#include "platform/RandomSource.h"
#include "platform/WaitCancel.h"
#include "platform/Waits.h"
#include "settings/ProgramOptions.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <climits>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The run snapshot: written by startCheck while no check runs, read by the
// checks without a lock.
KeywordCheckService *g_runService = nullptr;
CheckOptions g_runOptions;
QHash<QString, QStringList> g_runCompetitors;
QSet<QString> g_runProxiedKeys;
QHash<QString, CheckerRegistry::Checker> g_runCheckers;

// The cancel of the run whose check this pool thread runs now.
thread_local const WaitCancel *t_checkCancel = nullptr;

// What a check reads of its job, and all it may write.
// What a check writes: its result.
void copyResult(const EngineItem &from, EngineItem &to)
{
    to.competitorResults = from.competitorResults;
    to.pageHtml = from.pageHtml;
    to.lupRank = from.lupRank;
    to.nupRank = from.nupRank;
    to.lupUrl = from.lupUrl;
    to.nupUrl = from.nupUrl;
    to.lupTime = from.lupTime;
    to.nupTime = from.nupTime;
}

// What a check reads of its job: the job's identity and its result so far.
void copyJob(const EngineItem &from, EngineItem &to)
{
    to.profileIndex = from.profileIndex;
    to.keywordIndex = from.keywordIndex;
    to.engineIndex = from.engineIndex;
    to.language = from.language;
    to.note = from.note;
    to.engineName = from.engineName;
    to.keyword = from.keyword;
    to.profileUrl = from.profileUrl;
    copyResult(from, to);
}

int checkDelayMilliseconds()
{
    const CheckOptions &options = g_runOptions;
    // "Apply delay on Google" leaves the delay to the Google checker; every
    // job still waits a little.
    if (options.applyDelayIndex != 1)
        return 2000;
    const qint64 delay = options.checkKeywordDelay;
    qint64 low = 3;
    qint64 high = 9;
    if (delay > 3) {
        low = delay;
        high = delay + 6;
    }
    const qint64 seconds = low + qint64(RandomSource::next() % quint32(high - low));
    return int(qMin<qint64>(seconds * 1000, std::numeric_limits<int>::max()));
}

// Each assigned profile URL and catalogue entry as the checks look them up:
// URL, "#", entry.
QSet<QString> assignedKeys()
{
    QSet<QString> keys;
    for (const QString &list : SqlDb::instance()->getProxyEngineLists()) {
        for (const QString &key : ProxyAssignmentKey::split(list)) {
            if (const std::optional<ProxyAssignmentKey::Parts> parts = ProxyAssignmentKey::parse(key))
                keys.insert(parts->url + QLatin1Char('#') + parts->entry);
        }
    }
    return keys;
}

} // namespace

// One run: its jobs, the copies its checks work on, and the watcher of its
// future. It stays alive until its checks have ended and no pause of it is
// under way.
class KeywordCheckService::Run final : public QObject
{
public:
    Run(int number, const QList<EngineItem *> &items, QObject *parent)
        : QObject(parent)
        , number(number)
        , jobs(items)
        , work(size_t(items.size()))
        , watcher(new QFutureWatcher<EngineItem *>(this))
    {}

    const int number;
    const QList<EngineItem *> jobs;
    // A check's copy of its job, made and filled on its pool thread, read on
    // the GUI thread once the check is reported.
    std::vector<std::unique_ptr<EngineItem>> work;
    QFutureWatcher<EngineItem *> *const watcher;
    // Cancelled runs start no check, report none, and end the waits and
    // requests of those under way.
    WaitCancel cancel;
    // A pause between keyword cycles is under way; the jobs reported to it
    // meanwhile, and whether the run ended meanwhile.
    bool pausing = false;
    QList<int> held;
    bool finishHeld = false;
    bool retired = false;
    bool finishReported = false;
};

QList<ProxyItem *> KeywordCheckService::proxyList;
QMutex KeywordCheckService::proxyListMutex;

KeywordCheckService::KeywordCheckService(QObject *parent)
    : QObject(parent)
{}

KeywordCheckService::~KeywordCheckService()
{
    if (m_run) {
        cancelRun();
        m_run->watcher->waitForFinished();
    }
    if (g_runService == this) {
        g_runService = nullptr;
        g_runCheckers.clear();
    }
}

bool KeywordCheckService::isRunning() const
{
    return m_run && !m_run->watcher->future().isFinished();
}

int KeywordCheckService::activeRunNumber() const
{
    return m_run && !m_run->finishReported ? m_run->number : 0;
}

KeywordCheckService *KeywordCheckService::runService()
{
    return g_runService;
}

const CheckOptions &KeywordCheckService::runOptions()
{
    return g_runOptions;
}

const WaitCancel *KeywordCheckService::checkCancel()
{
    return t_checkCancel;
}

QThreadPool *KeywordCheckService::threadPool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("Rank checks"));
        made->setMaxThreadCount(QThread::idealThreadCount());
        // Its threads end with the application, as the global pool's do, so
        // what a check left on them goes while Qt is still there.
        qAddPostRoutine([] { threadPool()->waitForDone(); });
        return made;
    }();
    return pool;
}

QStringList KeywordCheckService::runCompetitors(const QString &profileUrl)
{
    return g_runCompetitors.value(profileUrl);
}

bool KeywordCheckService::isProxiedKey(const QString &key)
{
    return g_runProxiedKeys.contains(key);
}

void KeywordCheckService::startCheck(const QList<EngineItem *> &items)
{
    if (m_run) {
        if (isRunning()) {
            cancelRun();
            m_run->watcher->waitForFinished();
        }
        retire(m_run);
        m_run = nullptr;
    }

    m_cycle.restart();
    {
        QMutexLocker lock(&proxyListMutex);
        proxyErrorShown = false;
        proxyQuestionOpen = false;
        ++runNumber;
    }
    fillRunSnapshot(items);

    auto *run = new Run(runNumber, items, this);
    m_run = run;
    connect(run->watcher, &QFutureWatcherBase::resultReadyAt, this, &KeywordCheckService::handleFinishedEngineItem);
    connect(run->watcher, &QFutureWatcherBase::finished, this, &KeywordCheckService::watcherFinished);

    // Places in the list rather than the jobs: a check needs its place for
    // its copy. A list without random access makes the pool take one job at
    // a time, so a pause stops every job that has not started.
    std::list<int> places;
    for (int i = 0; i < int(items.size()); ++i)
        places.push_back(i);
    QThread *home = thread();
    run->watcher->setFuture(
        QtConcurrent::mapped(threadPool(), std::move(places), [run, home](int index) -> EngineItem * {
            // Taking jobs one at a time, the pool does not look at a cancel
            // between them itself.
            if (run->cancel.isCancelled())
                return nullptr;
            // Its times come from the job.
            auto work = std::make_unique<EngineItem>(QString(), nullptr);
            copyJob(*run->jobs.at(index), *work);
            checkEngineItem(work.get(), &run->cancel);
            // Freed on the GUI thread.
            work->moveToThread(home);
            run->work[size_t(index)] = std::move(work);
            return run->work[size_t(index)].get();
        }));
}

void KeywordCheckService::fillRunSnapshot(const QList<EngineItem *> &items)
{
    g_runService = this;
    g_runOptions = CheckOptions::from(*ProgramOptions::instance());
    g_runCheckers = CheckerRegistry::all();

    g_runCompetitors.clear();
    if (g_runOptions.competitorMode) {
        for (const EngineItem *item : items) {
            if (!g_runCompetitors.contains(item->profileUrl))
                g_runCompetitors.insert(item->profileUrl, SqlDb::instance()->getCompetitors(item->profileUrl));
        }
    }

    // The assignments are read once, not once per job: a run of thousands of
    // jobs would otherwise hold up the window before it starts.
    g_runProxiedKeys.clear();
    if (g_runOptions.proxyMode) {
        const QSet<QString> assigned = assignedKeys();
        for (const EngineItem *item : items) {
            const QString key =
                item->profileUrl + QLatin1Char('#') + item->engineName + QLatin1Char('_') + item->language;
            if (assigned.contains(key))
                g_runProxiedKeys.insert(key);
        }
    }
}

EngineItem *KeywordCheckService::checkEngineItem(EngineItem *item, const WaitCancel *cancel)
{
    const WaitCancel *outer = std::exchange(t_checkCancel, cancel);
    const auto restore = qScopeGuard([outer] { t_checkCancel = outer; });
    item->rollOver();
    Waits::waitFor(Waits::Kind::CheckDelay, checkDelayMilliseconds(), cancel);
    // Cancelled during its delay: nothing would be reported.
    if (cancel && cancel->isCancelled())
        return item;

    const CheckerRegistry::Checker checker = g_runCheckers.value(item->engineName);
    if (checker && g_runService)
        checker(*g_runService, item);
    else
        qCDebug(lcCheck).noquote() << "No checker for the engine" << item->engineName;
    return item;
}

void KeywordCheckService::handleFinishedEngineItem(int index)
{
    if (m_run)
        reportJob(m_run, index);
}

void KeywordCheckService::reportJob(Run *run, int index)
{
    if (run != m_run || run->cancel.isCancelled() || index < 0 || index >= run->jobs.size())
        return;
    // A suspended watcher still hands over the results of the checks that were
    // running when the pause began; they wait here for the pause to end.
    if (run->pausing) {
        run->held.append(index);
        return;
    }

    if (g_runOptions.useAdvancedDelay && m_cycle.pauseBefore(index, enginesPerKeyword, g_runOptions.keywordsInCycle) &&
        !pauseBetweenCycles(run, index))
        return;

    EngineItem *job = run->jobs.at(index);
    const std::unique_ptr<EngineItem> work = std::move(run->work[size_t(index)]);
    if (work)
        copyResult(*work, *job);
    emit engineItemChanged(job);
    emit progressValueChanged();
}

bool KeywordCheckService::pauseBetweenCycles(Run *run, int index)
{
    qCDebug(lcCheck) << "Pausing between keyword cycles before job" << index;
    run->pausing = true;
    run->watcher->suspend();
    QPointer<KeywordCheckService> self(this);
    Waits::waitFor(Waits::Kind::CyclePause, int(qMin<qint64>(qint64(g_runOptions.minutesPerCycle) * 60000, INT_MAX)),
                   &run->cancel);
    if (!self)
        return false;
    run->pausing = false;
    if (run->retired) {
        // Deleted once this call has returned to the loop that made it.
        run->deleteLater();
        return false;
    }
    // Cancelled, or replaced by a new run, meanwhile.
    if (run != m_run || run->cancel.isCancelled())
        return false;

    m_cycle.restart();
    run->watcher->resume();
    // What came in meanwhile follows this job in the order it came, and the
    // end of the run after it.
    const QPointer<Run> guarded(run);
    for (int held : std::exchange(run->held, {})) {
        QMetaObject::invokeMethod(
            this,
            [this, guarded, held] {
                if (guarded)
                    reportJob(guarded, held);
            },
            Qt::QueuedConnection);
    }
    if (std::exchange(run->finishHeld, false))
        QMetaObject::invokeMethod(
            this,
            [this, guarded] {
                if (guarded)
                    endRun(guarded);
            },
            Qt::QueuedConnection);
    return true;
}

void KeywordCheckService::watcherFinished()
{
    if (m_run)
        endRun(m_run);
}

void KeywordCheckService::endRun(Run *run)
{
    if (run != m_run || run->finishReported)
        return;
    // The jobs waiting for a pause's end are reported first.
    if (run->pausing && !run->cancel.isCancelled()) {
        run->finishHeld = true;
        return;
    }
    run->finishReported = true;
    emit checkServiceFinished();
}

void KeywordCheckService::cancelKeywordCheck()
{
    cancelRun();
}

void KeywordCheckService::quitService()
{
    if (m_run)
        m_run->watcher->suspend();
    cancelRun();
}

void KeywordCheckService::cancelRun()
{
    if (m_run && !m_run->cancel.isCancelled()) {
        // Its checks' delays and requests end now, so a new run or the
        // program's end waits for them only a moment.
        m_run->cancel.cancel();
        m_run->watcher->cancel();
        // Its checks all ended during a pause: it ends now, not when the
        // pause does.
        if (std::exchange(m_run->finishHeld, false)) {
            const QPointer<Run> guarded(m_run);
            QMetaObject::invokeMethod(
                this,
                [this, guarded] {
                    if (guarded)
                        endRun(guarded);
                },
                Qt::QueuedConnection);
        }
    }
    closeProxyQuestion();
}

void KeywordCheckService::closeProxyQuestion()
{
    QMutexLocker lock(&proxyListMutex);
    proxyErrorShown = true;
    proxyQuestionOpen = false;
    proxyQuestionAnswered.wakeAll();
}

void KeywordCheckService::retire(Run *run)
{
    disconnect(run->watcher, nullptr, this, nullptr);
    // A pause of that run may still be on the stack; it lets the run go when
    // it returns.
    if (run->pausing)
        run->retired = true;
    else
        run->deleteLater();
}

void KeywordCheckService::setProxyList(const QList<ProxyItem *> &list)
{
    QMutexLocker lock(&proxyListMutex);
    proxyList = list;
}

int KeywordCheckService::applyProxy(const QString &engineKey, QNetworkAccessManager *manager, ProxyItem **applied)
{
    // A run is cancelled before its question is closed, so a check woken by
    // the close finds its run cancelled.
    const WaitCancel *cancel = checkCancel();
    const auto runCancelled = [cancel] { return cancel && cancel->isCancelled(); };
    QMutexLocker lock(&proxyListMutex);
    if (applied)
        *applied = nullptr;
    if (runCancelled())
        return NoRequest;
    int chosen = -1;
    for (int i = 0; i < int(proxyList.size()); ++i) {
        const ProxyItem *proxy = proxyList.at(i);
        qCDebug(lcCheck) << "PROXY ITEM IS :: " << proxy->address << "--- " << proxy->engines << " :: " << engineKey;
        // The last one that qualifies is taken; the profile part of the
        // assignments plays no part.
        if (!proxy->failed && proxy->engines.contains(engineKey, Qt::CaseInsensitive))
            chosen = i;
    }

    if (chosen >= 0) {
        ProxyItem *proxy = proxyList.at(chosen);
        manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy->address, quint16(proxy->port), proxy->username,
                                        proxy->password));
        if (applied)
            *applied = proxy;
        return chosen;
    }

    if (!proxyErrorShown) {
        proxyErrorShown = true;
        proxyQuestionOpen = true;
        const int run = runNumber;
        QMetaObject::invokeMethod(
            this, [this, run] { handleProxyModeError(run); }, Qt::QueuedConnection);
    }
    while (proxyQuestionOpen)
        proxyQuestionAnswered.wait(&proxyListMutex);
    // Ignore lets the check go on directly; a cancel, from the question or
    // the window, ends it without a request.
    return runCancelled() ? NoRequest : -1;
}

void KeywordCheckService::markProxyFailed(ProxyItem *proxy)
{
    QMutexLocker lock(&proxyListMutex);
    if (proxy && proxyList.contains(proxy))
        proxy->failed = true;
}

void KeywordCheckService::handleProxyModeError(int run)
{
    {
        QMutexLocker lock(&proxyListMutex);
        // The run is over, or was cancelled before the question came up.
        if (run != runNumber || !proxyQuestionOpen)
            return;
    }

    QPointer<KeywordCheckService> self(this);
    const ProxyQuestion::Answer answer = ProxyQuestion::ask(
        tr("Proxy Mode Error"),
        tr("Sorry, all of your assigned proxy items do not work now.<br>Please reset and make sure your proxy items "
           "work fine.<br>Click <b>Cancel</b> button to cancel current profile update, or click <b>Ingore</b> button "
           "to continue the current updating process(will not use the proxy)."));
    if (!self)
        return;

    {
        QMutexLocker lock(&proxyListMutex);
        // Cancelled or replaced while the user was deciding.
        if (run != runNumber || !proxyQuestionOpen) {
            qCDebug(lcCheck) << "The proxy question of run" << run << "was answered after the run ended";
            return;
        }
        if (answer == ProxyQuestion::Answer::Ignore) {
            proxyQuestionOpen = false;
            proxyQuestionAnswered.wakeAll();
            return;
        }
    }
    cancelKeywordCheck();
    emit readyToCancelUpdate();
}
