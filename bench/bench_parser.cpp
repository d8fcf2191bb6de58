// Parser throughput on the fixture pages, as a check uses the parser: after
// each page the whole text so far is parsed for the site and five competitors.
// MB are 10^6 bytes of pages as served.

#include "BenchTools.h"
#include "check/Regex.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Form
{
    const char *name;
    const char *fixture;
    const char *engine;
    void (*mode)(Regex &);
};

const Form kForms[] = {
    {"google", "google-organic.html", "Google", nullptr},
    {"google_places", "google-places.html", "Google", nullptr},
    {"google_video", "google-video.html", "Google", nullptr},
    {"google_api", "google-api.json", "Google", [](Regex &r) { r.setGoogleApiMode(true); }},
    {"bing", "bing-organic.html", "Bing", nullptr},
    {"bing_api", "bing-api.xml", "Bing", [](Regex &r) { r.setBingApiMode(true); }},
    {"yahoo", "yahoo-title.html", "Yahoo", nullptr},
    {"yahoo_hd", "yahoo-hd.html", "Yahoo", [](Regex &r) { r.setYahooHdMode(true); }},
    {"yahoo_yschttl", "yahoo-yschttl.html", "Yahoo", [](Regex &r) { r.setYahooYschttlMode(true); }},
    {"yahoo_api", "yahoo-api.xml", "Yahoo", [](Regex &r) { r.setYahooApiMode(true); }},
    {"ask", "ask.html", "Ask", nullptr},
    {"aol", "aol.html", "AOL", nullptr},
    {"aol_deleted", "aol-deleted.html", "AOL", [](Regex &r) { r.setAolAlternative(true); }},
};

const QStringList kSites = {QStringLiteral("http://www.example.com"), QStringLiteral("example.org"),
                            QStringLiteral("www.example.net"),        QStringLiteral("widgets.example"),
                            QStringLiteral("reviews.test"),           QStringLiteral("news.example")};

int g_sink = 0;

enum class Use {
    KeptPages,    // the check keeps its pages in its parser
    HandedIn,     // the check keeps its pages and hands them in; the parser holds on to them
    FreshParsers, // every parse by a new parser, from the start
};

// Seconds for one check of `pages` pages.
double checkSeconds(const Form &form, const QString &page, int pages, Use use)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<Regex> regex;
    QString buffer;
    for (int i = 0; i < pages; ++i) {
        if (!regex) {
            regex = std::make_unique<Regex>();
            if (form.mode)
                form.mode(*regex);
        }
        // Decoded from UTF-8, as a check's pages mostly are: such text holds
        // no unpaired surrogate.
        if (use == Use::KeptPages)
            regex->appendPage(page, true);
        else
            buffer += page;
        for (const QString &site : kSites) {
            if (use == Use::FreshParsers) {
                regex = std::make_unique<Regex>();
                if (form.mode)
                    form.mode(*regex);
            }
            const QString &text = use == Use::KeptPages ? regex->pages() : buffer;
            g_sink += int(regex->getResultUrls(QString::fromLatin1(form.engine), text, site).size());
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

// The best of a few runs, after one to warm up.
double bestOf(int runs, const std::function<double()> &run)
{
    run();
    double best = run();
    for (int i = 1; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int pages = 10;
    // "--form NAME" times that form alone, and many times over, for a profiler.
    const QStringList arguments = app.arguments();
    const qsizetype formArgument = arguments.indexOf(QLatin1String("--form"));
    const QString onlyForm = formArgument > 0 ? arguments.value(formArgument + 1) : QString();

    // Every form, the slowest included, is read at least this fast.
    constexpr double kTargetRate = 400;
    const Form *slowest = nullptr;
    double slowestRate = 0;
    double allBytes = 0;
    double allSeconds = 0;
    for (const Form &form : kForms) {
        if (!onlyForm.isEmpty() && onlyForm != QLatin1String(form.name))
            continue;
        const QByteArray bytes = Fixtures::bytes(QString::fromLatin1(form.fixture));
        const QString page = QString::fromUtf8(bytes);
        const int runs = onlyForm.isEmpty() ? BenchTools::scaled(5, 1) : 500;
        const double seconds = bestOf(runs, [&] { return checkSeconds(form, page, pages, Use::KeptPages); });
        const double megabytes = pages * bytes.size() / 1e6;
        allBytes += megabytes;
        allSeconds += seconds;
        const double rate = megabytes / seconds;
        std::printf("parser_check_%s_10_pages_6_sites: %.1f MB/s (%.2f times the target of at least %.0f)\n", form.name,
                    rate, rate / kTargetRate, kTargetRate);
        std::fflush(stdout);
        if (!slowest || rate < slowestRate) {
            slowest = &form;
            slowestRate = rate;
        }
    }
    if (!onlyForm.isEmpty())
        return g_sink < 0 ? 1 : 0;
    print("parser_check_all_forms_10_pages_6_sites", allBytes / allSeconds, "MB/s");
    std::printf("parser_check_slowest_form: %.1f MB/s %s (%.2f times the target of at least %.0f)\n", slowestRate,
                slowest->name, slowestRate / kTargetRate, kTargetRate);

    // Growth with the pages of a check: linear when the time per page stays.
    const Form &google = kForms[0];
    const QByteArray googleBytes = Fixtures::bytes(QString::fromLatin1(google.fixture));
    const QString googlePage = QString::fromUtf8(googleBytes);
    // A check fetches at most 10 pages; more show the trend.
    QHash<int, double> seconds;
    for (int n : {1, 5, 10, 20, 40}) {
        seconds[n] =
            bestOf(BenchTools::scaled(5, 1), [&] { return checkSeconds(google, googlePage, n, Use::KeptPages); });
        std::printf("parser_check_google_%d_pages_ms_per_page: %.2f ms\n", n, seconds[n] * 1000 / n);
    }
    print("parser_check_google_time_10_vs_1_pages", seconds[10] / seconds[1], "x");
    print("parser_check_google_time_40_vs_10_pages", seconds[40] / seconds[10], "x");

    // Pages handed in from outside: the parser holds the earlier text to see
    // that the new one continues it, so each append copies it once.
    const double handedIn =
        bestOf(BenchTools::scaled(5, 1), [&] { return checkSeconds(google, googlePage, pages, Use::HandedIn); });
    print("parser_check_google_10_pages_6_sites_handed_in", pages * googleBytes.size() / 1e6 / handedIn, "MB/s");

    // Every parse from the start, as the pages were parsed before the parser
    // kept its place: the growth is quadratic.
    const double rescan =
        bestOf(BenchTools::scaled(3, 1), [&] { return checkSeconds(google, googlePage, pages, Use::FreshParsers); });
    print("parser_check_google_10_pages_6_sites_rescanning_everything", pages * googleBytes.size() / 1e6 / rescan,
          "MB/s");

    // A layout change that leaves every result's start without its tail.
    QString changed = googlePage;
    changed.replace(QLatin1String("/url?q="), QLatin1String("/link?q="));
    changed = changed.repeated(8);
    const double tailless = bestOf(BenchTools::scaled(5, 1), [&] {
        QElapsedTimer timer;
        timer.start();
        Regex regex;
        g_sink += int(regex.getResultUrls(QStringLiteral("Google"), changed, kSites.first()).size());
        return timer.nsecsElapsed() / 1e9;
    });
    print("parser_tails_missing_1MB_page_ms", tailless * 1000 * 1e6 / (changed.size()), "ms");

    return g_sink < 0 ? 1 : 0;
}
