// AOL: the country's result pages, twenty results each at the default depth
// and ten at the others and in Japan.

#include "catalogue/CatalogueLookups.h"
#include "check/CheckerFrame.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"

int KeywordCheckService::checkAol(EngineItem *item)
{
    CheckerFrame check(*this, item);
    const int depth = check.resultDepth();
    int pageSize = 20;
    // 30, 50 and 70 are no multiples of twenty: a depth of 50 would give two pages and only 40
    // results, while pages of ten give five pages and all 50.
    if (depth == 30 || depth == 50 || depth == 70 || check.country() == QLatin1String("Japan"))
        pageSize = 10;
    // Whole pages only; a depth below the page size gives none, and the loop is skipped.
    const int pages = depth / pageSize;
    // The Japanese and Indian pages show their results' addresses as text.
    if (check.country() == QLatin1String("Japan") || check.country() == QLatin1String("India"))
        check.parser().setAolAlternative(true);
    check.start();

    const QUrl base = CheckerFrame::address(QStringLiteral("http"), aolHostForCountry(check.country()),
                                            QStringLiteral("/aol/search"));
    // AOL counts its pages from 1, so the last one equals the page count.
    for (int page = 1; page <= pages; ++page) {
        CheckerFrame::Request request;
        request.url = EngineUrl::withQuery(base, {
                                                     {QStringLiteral("q"), item->keyword},
                                                     {QStringLiteral("count_override"), QString::number(pageSize)},
                                                     {QStringLiteral("page"), QString::number(page)},
                                                 });
        request.headers = {{"User-Agent", kAolUserAgent}};
        request.redirectHeaders = {{"User-Agent", kMsieUserAgent}};
        // The same number as in count_override, so what is expected matches what the address asks
        // for.
        request.asked = pageSize;
        // True as second argument marks the last page; a false answer ends the paging early.
        if (!check.request(request, page == pages))
            break;
    }
    return 0;
}
