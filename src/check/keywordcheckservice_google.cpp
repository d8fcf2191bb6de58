// Google: its result pages over https, three requests deep; or its search
// interface with the user's key, eight answers of eight results.

#include "catalogue/CatalogueLookups.h"
#include "check/CheckOptions.h"
#include "check/CheckerFrame.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "platform/RandomSource.h"
#include "platform/Waits.h"

#include <limits>

namespace {

// The search interface is asked at offsets 0, 8 and so on up to 56, so it covers positions 1 to 64
// at most, whatever result depth the check has.
constexpr int kApiAnswers = 8;
constexpr int kApiAnswerSize = 8;
constexpr int kPageRequests = 3;

struct Slice
{
    // Zero-based, unlike the positions: start 10 with num 20 asks for positions 11 to 30.
    int start;
    int num;
};

// The three page requests cover positions 1 to 30, 50, 70 or 100.
Slice pageSlice(int depth, int request)
{
    // Within a row each request starts where the one before it ended, so no position is skipped or
    // asked for twice. The row for depth 70 adds up as 10 + 20 + 40. A changed num needs the
    // following start changed with it.
    static constexpr Slice slices[4][kPageRequests] = {
        {{0, 10}, {10, 10}, {20, 10}},
        {{0, 10}, {10, 20}, {30, 20}},
        {{0, 10}, {10, 20}, {30, 40}},
        {{0, 10}, {10, 20}, {30, 70}},
    };
    // A depth other than 30, 50 or 70 takes the last row, so an unexpected value asks for 100
    // positions and never indexes outside the table.
    const int row = depth == 30 ? 0 : depth == 50 ? 1 : depth == 70 ? 2 : 3;
    return slices[row][request];
}

// Spaces the checks that ask Google's pages directly: 3 to 8 seconds, or d to
// d + 5 for a keyword delay d above 3.
int pauseMilliseconds(int delay)
{
    // The upper bound is exclusive: 3 and 9 give a remainder of 0 to 5, so 3 to 8 seconds. A delay
    // of 10 gives 10 and 16, so 10 to 15 seconds. The sums are 64-bit so that a delay near the
    // largest int cannot overflow when 6 is added.
    qint64 low = 3;
    qint64 high = 9;
    if (delay > 3) {
        low = delay;
        high = qint64(delay) + 6;
    }
    const qint64 seconds = low + qint64(RandomSource::next() % quint32(high - low));
    // Seconds that fit an int may not fit as milliseconds, so the product is capped before it is
    // narrowed.
    return int(qMin<qint64>(seconds * 1000, std::numeric_limits<int>::max()));
}

} // namespace

// Returns 0 on both paths, also when the requests end early, so the return value does not tell how
// the check went.
int KeywordCheckService::checkGoogle(EngineItem *item)
{
    CheckerFrame check(*this, item);
    const CheckOptions &options = runOptions();
    const bool apiWanted = options.useGoogleApi;
    const QString key = options.googleApiKey;
    // When the interface is wanted but no key is set, the check falls back to the result pages.
    const bool api = apiWanted && !key.isEmpty();

    if (options.applyDelayIndex == 0 && !apiWanted && !check.proxyMode())
        Waits::waitFor(Waits::Kind::EnginePause, pauseMilliseconds(options.checkKeywordDelay), checkCancel());
    check.start();

    if (api) {
        check.parser().setGoogleApiMode(true);
        // The key goes over https only.
        const QUrl base = CheckerFrame::address(QStringLiteral("https"), options.googleApiHost,
                                                QStringLiteral("/ajax/services/search/web"));
        // A false answer from request() ends the loop before the remaining offsets are asked for;
        // its last argument marks the final request of the run, here page 7.
        for (int page = 0; page < kApiAnswers; ++page) {
            CheckerFrame::Request request;
            request.url =
                EngineUrl::withQuery(base, {
                                               {QStringLiteral("hl"), languageCode(check.language())},
                                               {QStringLiteral("start"), QString::number(page * kApiAnswerSize)},
                                               {QStringLiteral("v"), QStringLiteral("1.0")},
                                               {QStringLiteral("rsz"), QStringLiteral("large")},
                                               {QStringLiteral("gl"), googleCountryCode(check.country())},
                                               {QStringLiteral("lr"), googleLanguageRestrict(check.language())},
                                               {QStringLiteral("key"), key},
                                               {QStringLiteral("q"), item->keyword},
                                           });
            request.headers = {{"Referer", item->profileUrl.toLatin1()}, {"User-Agent", kMsieUserAgent}};
            // The key is part of this address, so the request is marked as carrying it.
            request.carriesKey = true;
            request.asked = kApiAnswerSize;
            if (!check.request(request, page == kApiAnswers - 1))
                break;
        }
        return 0;
    }

    const QUrl base =
        CheckerFrame::address(QStringLiteral("https"),
                              options.googleResultPageHost + QLatin1Char('.') + googleDomainForCountry(check.country()),
                              QStringLiteral("/search"));
    for (int r = 0; r < kPageRequests; ++r) {
        const Slice slice = pageSlice(check.resultDepth(), r);
        CheckerFrame::Request request;
        request.url = EngineUrl::withQuery(base, {
                                                     {QStringLiteral("hl"), languageCode(check.language())},
                                                     {QStringLiteral("start"), QString::number(slice.start)},
                                                     {QStringLiteral("num"), QString::number(slice.num)},
                                                     {QStringLiteral("as_dpr"), QStringLiteral("all")},
                                                     {QStringLiteral("sa"), QStringLiteral("N")},
                                                     {QStringLiteral("q"), item->keyword},
                                                 });
        request.headers = {{"User-Agent", kMsieUserAgent}};
        request.redirectHeaders = request.headers;
        // The number asked for differs by request: at depth 100 it is 10, then 20, then 70.
        request.asked = slice.num;
        if (!check.request(request, r == kPageRequests - 1))
            break;
    }
    return 0;
}
