// The downloader's throughput and memory: a 256 MiB body from the fake server
// (on a thread of its own, sent in 64 KiB chunks as the client reads) through
// Http::download, beside a bare QNetworkAccessManager download of the same body
// into a file and beside curl; then a page fetch of an 8 MiB UTF-8 body. Each
// figure is the best of three rounds (five for the page, whose first rounds pay
// for warming up); processor times leave out the server's.
// Peak memory is the growth of the process's peak over what it held before,
// in the worst round. The bare download is given once as it comes and once
// with the 1 MiB read buffer the downloader sets, which is where most of the
// difference lies.

#include "BenchTools.h"
#include "support/FakeEngineServer.h"
#include "update/Http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include <sys/resource.h>

namespace {

// A quick run moves 8 MiB and a page of 1 MiB.
qint64 bodyBytes()
{
    return BenchTools::scaled(256, 8) * 1024LL * 1024;
}

int pageBytes()
{
    return BenchTools::scaled(8, 1) * 1024 * 1024;
}

struct Figures
{
    double ms = 0;
    double processorMs = 0;
    double peakGrowthMb = 0;
    bool ok = false;
};

// Runs the work, counting wall time, this process's processor time less the
// server thread's, and the growth of the peak resident size.
template<typename Work> Figures measure(FakeEngineServer *server, Work work)
{
    Figures figures;
    double serverBefore = 0;
    BenchTools::onThreadOf(server, [&] { serverBefore = BenchTools::threadProcessorMs(); });
    BenchTools::resetPeak();
    const double residentBefore = BenchTools::residentMb();
    const double processorBefore = BenchTools::processorMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    figures.ok = work();
    figures.ms = BenchTools::elapsedMs(timer);
    double serverAfter = 0;
    BenchTools::onThreadOf(server, [&] { serverAfter = BenchTools::threadProcessorMs(); });
    figures.processorMs = BenchTools::processorMs(RUSAGE_SELF) - processorBefore - (serverAfter - serverBefore);
    figures.peakGrowthMb = BenchTools::peakMb() - residentBefore;
    return figures;
}

void keepBest(Figures *best, const Figures &round, int index)
{
    if (index == 0) {
        *best = round;
        return;
    }
    best->ms = qMin(best->ms, round.ms);
    best->processorMs = qMin(best->processorMs, round.processorMs);
    // Memory as the worst round: later rounds reuse what earlier ones freed.
    best->peakGrowthMb = qMax(best->peakGrowthMb, round.peakGrowthMb);
    best->ok = best->ok && round.ok;
}

bool downloadThroughHttp(const QUrl &url, const QString &folder)
{
    Http http(true);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&http, &Http::downloadFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&http, &Http::downloadError, &loop, &QEventLoop::quit);
    if (http.download(url, folder, QStringLiteral("http.bin"), false) != Http::Started)
        return BenchTools::fail(QStringLiteral("the download does not start"));
    if (!BenchTools::execWithin(loop, "the download through Http"))
        return false;
    const QString path = folder + QStringLiteral("/http.bin");
    const bool whole = finished && QFileInfo(path).size() == bodyBytes();
    QFile::remove(path);
    return whole;
}

// The plain way, or with the read buffer the downloader sets (readBufferBytes).
bool downloadBare(const QUrl &url, const QString &folder, qint64 readBufferBytes)
{
    const QString path = folder + QStringLiteral("/bare.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return BenchTools::fail(QStringLiteral("cannot write %1").arg(path));
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = manager.get(request);
    reply->setReadBufferSize(readBufferBytes);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { file.write(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!BenchTools::execWithin(loop, "the bare download")) {
        delete reply;
        return false;
    }
    file.write(reply->readAll());
    file.close();
    const bool whole = reply->error() == QNetworkReply::NoError && QFileInfo(path).size() == bodyBytes();
    delete reply;
    QFile::remove(path);
    return whole;
}

bool downloadWithCurl(const QUrl &url, const QString &folder, double *processorMsOut)
{
    const QString path = folder + QStringLiteral("/curl.bin");
    const double before = BenchTools::processorMs(RUSAGE_CHILDREN);
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), path, url.toString()});
    const bool done = curl.waitForFinished(BenchTools::waitLimitMs(600)) && curl.exitCode() == 0;
    *processorMsOut = BenchTools::processorMs(RUSAGE_CHILDREN) - before;
    const bool whole = done && QFileInfo(path).size() == bodyBytes();
    QFile::remove(path);
    return whole;
}

QByteArray utf8Page()
{
    // Two-byte and three-byte characters among plain ones.
    const QByteArray line = QStringLiteral("Grüße aus Köln – version 3.6.2 ready\n").toUtf8();
    const int size = pageBytes();
    QByteArray page;
    page.reserve(size);
    while (page.size() + line.size() <= size)
        page += line;
    page += QByteArray(size - page.size(), 'x');
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    const QByteArray page = utf8Page();
    const QString pageText = QString::fromUtf8(page);
    const BenchTools::ServerThread serverThread;
    FakeEngineServer *server = serverThread.server();
    bool listening = false;
    BenchTools::onThreadOf(server, [&] {
        listening = server->listen();
        server->serve(QStringLiteral("*"), QStringLiteral("/big"), FakeResponse::generated(bodyBytes()));
        server->serve(QStringLiteral("*"), QStringLiteral("/page"),
                      FakeResponse::page(page, "text/plain; charset=utf-8"));
    });
    if (!listening) {
        std::fprintf(stderr, "the fake server does not listen\n");
        return 1;
    }
    const QUrl big = server->url(QStringLiteral("/big"));
    const QUrl pageUrl = server->url(QStringLiteral("/page"));

    Figures http;
    Figures bare;
    Figures limited;
    Figures curl;
    Figures fetch;
    for (int round = 0; round < BenchTools::scaled(3, 1); ++round) {
        keepBest(&http, measure(server, [&] { return downloadThroughHttp(big, dir.path()); }), round);
        keepBest(&bare, measure(server, [&] { return downloadBare(big, dir.path(), 0); }), round);
        keepBest(&limited, measure(server, [&] { return downloadBare(big, dir.path(), 1024 * 1024); }), round);
        double curlProcessor = 0;
        Figures curlRound = measure(server, [&] { return downloadWithCurl(big, dir.path(), &curlProcessor); });
        curlRound.processorMs = curlProcessor;
        keepBest(&curl, curlRound, round);
        std::fprintf(stderr, "round %d: http %.0f ms, bare %.0f ms, bare with a read buffer %.0f ms, curl %.0f ms\n",
                     round, http.ms, bare.ms, limited.ms, curl.ms);
    }
    for (int round = 0; round < BenchTools::scaled(5, 1); ++round) {
        keepBest(&fetch,
                 measure(server,
                         [&] {
                             Http downloader;
                             return downloader.downloadWebpage(pageUrl, true) == pageText;
                         }),
                 round);
        std::fprintf(stderr, "round %d: page %.0f ms\n", round, fetch.ms);
    }

    if (!http.ok || !bare.ok || !limited.ok || !curl.ok || !fetch.ok) {
        std::fprintf(stderr, "a transfer failed: http %d, bare %d, limited %d, curl %d, page %d\n", http.ok, bare.ok,
                     limited.ok, curl.ok, fetch.ok);
        return 1;
    }
    BenchTools::print("http_download_256mib_time", http.ms, "ms");
    BenchTools::print("http_download_256mib_processor_time", http.processorMs, "ms");
    BenchTools::print("http_download_256mib_peak_memory_growth", http.peakGrowthMb, "MB (target under 32)");
    BenchTools::print("bare_manager_download_256mib_time", bare.ms, "ms");
    BenchTools::print("bare_manager_download_256mib_processor_time", bare.processorMs, "ms");
    BenchTools::print("bare_manager_download_256mib_peak_memory_growth", bare.peakGrowthMb, "MB");
    BenchTools::print("bare_manager_1mib_buffer_download_256mib_time", limited.ms, "ms");
    BenchTools::print("bare_manager_1mib_buffer_download_256mib_processor_time", limited.processorMs, "ms");
    BenchTools::print("curl_download_256mib_time", curl.ms, "ms");
    BenchTools::print("curl_download_256mib_processor_time", curl.processorMs, "ms");
    BenchTools::print("http_download_versus_bare_manager", http.ms / bare.ms, "times (target at most 1.3)");
    BenchTools::print("http_download_versus_bare_manager_1mib_buffer", http.ms / limited.ms, "times");
    BenchTools::print("http_download_versus_curl", http.ms / curl.ms, "times");
    BenchTools::print("http_page_fetch_8mib_time", fetch.ms, "ms (target under 300)");
    BenchTools::print("http_page_fetch_8mib_processor_time", fetch.processorMs, "ms");
    BenchTools::print("http_page_fetch_8mib_peak_memory_growth", fetch.peakGrowthMb, "MB");
    return 0;
}
