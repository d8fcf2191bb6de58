// Ask: the country's result pages, ten results each, as deep as the result
// depth.

#include "catalogue/CatalogueLookups.h"
#include "check/CheckerFrame.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"

namespace {
constexpr int kPageSize = 10;
} // namespace

int KeywordCheckService::checkAsk(EngineItem *item)
{
    CheckerFrame check(*this, item);
    // Rounds down: a depth of 30 gives three pages, one below ten gives none.
    const int pages = check.resultDepth() / kPageSize;
    check.start();

    const QUrl base =
        CheckerFrame::address(QStringLiteral("http"), askHostForCountry(check.country()), QStringLiteral("/web"));
    for (int page = 1; page <= pages; ++page) {
        CheckerFrame::Request request;
        // Only the page number changes from one request to the next, and it starts at 1.
        request.url = EngineUrl::withQuery(base, {
                                                     {QStringLiteral("page"), QString::number(page)},
                                                     {QStringLiteral("q"), item->keyword},
                                                 });
        request.asked = kPageSize;
        // The second argument is true for the last page only, and a false answer leaves the
        // remaining pages unasked.
        if (!check.request(request, page == pages))
            break;
    }
    // Also reached after an early stop, so the result does not tell the two apart.
    return 0;
}
