#include "EngineItem.h"

#include "RankSchema.h"
#include "platform/Clock.h"

#include <QDateTime>

#include <iterator>

EngineItem::EngineItem(QObject *parent)
    : QObject(parent)
    , lupTime(Clock::now().toString(RankSchema::timeFormat))
    , nupTime(Clock::now().toString(RankSchema::timeFormat))
{}

EngineItem::EngineItem(const QString &time, QObject *parent)
    : QObject(parent)
    , lupTime(time)
    , nupTime(time)
{}

EngineItem::~EngineItem() = default;

namespace {

// Whether the text has the digits and separators of the time format, the form
// in which the program writes times.
bool hasTimeForm(QStringView text)
{
    constexpr char16_t form[] = u"0000-00-00 00:00:00";
    if (text.size() != qsizetype(std::size(form)) - 1)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (form[i] == u'0' ? c < u'0' || c > u'9' : c != form[i])
            return false;
    }
    return true;
}

int twoDigits(QStringView text, qsizetype at)
{
    return (text[at].unicode() - u'0') * 10 + (text[at + 1].unicode() - u'0');
}

} // namespace

bool EngineItem::checkedBeforeToday() const
{
    // Every check asks this first; the time parser below costs more than the
    // rest of a check's bookkeeping. A time written by the program answers by
    // its date text, or for today by whether its time exists today; anything
    // else is read by the parser.
    const QDate today = Clock::today();
    if (hasTimeForm(nupTime)) {
        const QString todayText = today.toString(Qt::ISODate);
        const QStringView date = QStringView(nupTime).first(10);
        if (todayText.size() == date.size() && date < todayText)
            return true;
        if (date == todayText) {
            const QTime time(twoDigits(nupTime, 11), twoDigits(nupTime, 14), twoDigits(nupTime, 17));
            // A time in the hour a change to summer time skips does not exist.
            return !time.isValid() || !QDateTime(today, time).isValid();
        }
    }
    const QDateTime newest = QDateTime::fromString(nupTime, RankSchema::timeFormat);
    return !newest.isValid() || newest.date() < today;
}

void EngineItem::rollOver()
{
    if (!checkedBeforeToday())
        return;
    lupRank = nupRank;
    lupTime = nupTime;
    lupUrl = nupUrl;
}
