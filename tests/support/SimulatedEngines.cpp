#include "SimulatedEngines.h"

#include <QUrl>

namespace {

int item(const FakeRequest &request, const char *key, int otherwise)
{
    bool ok = false;
    const int value = request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toInt(&ok);
    return ok ? value : otherwise;
}

QString text(const FakeRequest &request, const char *key)
{
    return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

QByteArray escaped(const QString &url)
{
    return url.toUtf8().replace('&', "&amp;");
}

// Yahoo's redirect links carry the target with its escapes in lower case.
QByteArray yahooRedirect(const QString &url)
{
    const qsizetype colon = url.indexOf(QLatin1String("://"));
    const QByteArray scheme = url.left(colon).toUtf8();
    QByteArray rest = QUrl::toPercentEncoding(url.mid(colon + 3));
    for (qsizetype i = 0; i + 2 < rest.size(); ++i) {
        if (rest.at(i) == '%') {
            rest[i + 1] = char(QChar::toLower(ushort(rest.at(i + 1))));
            rest[i + 2] = char(QChar::toLower(ushort(rest.at(i + 2))));
        }
    }
    return "http://r.search.yahoo.com/_ylt=A0geK/RV=2/RE=1273000000/RO=10/RU=" + scheme + "%3a%2f%2f" + rest +
           "/RK=0/RS=x1y2z3-";
}

QByteArray entry(SimulatedEngines::Form form, const QString &url, int n)
{
    using Form = SimulatedEngines::Form;
    const QByteArray title = "Result " + QByteArray::number(n);
    switch (form) {
    case Form::GoogleOrganic:
        return "<li class=\"g\"><h3 class=\"r\"><a href=\"/url?q=" + QUrl::toPercentEncoding(url, ":/") +
               "&amp;sa=U&amp;ved=0x" + QByteArray::number(n) + "\">" + title + "</a></h3><span class=\"st\">" + title +
               "</span></li>\n";
    case Form::GoogleApi:
        return (n ? "," : "") + QByteArray("{\"GsearchResultClass\":\"GwebSearch\",\"url\":\"") +
               QUrl::toPercentEncoding(url, ":/") + "\",\"titleNoFormatting\":\"" + title + "\"}";
    case Form::BingOrganic:
        return "<li class=\"b_algo\"><h2><a href=\"" + escaped(url) + "\" h=\"ID=SERP\">" + title + "</a></h2><p>" +
               title + "</p></li>\n";
    case Form::BingApi:
        return "<web:WebResult><web:Title>" + title + "</web:Title><web:Url>" + escaped(url) +
               "</web:Url></web:WebResult>\n";
    case Form::YahooTitle:
        return "<li><div class=\"compTitle\"><h3 class=\"title\"><a class=\"ac-algo\" href=\"" + yahooRedirect(url) +
               "\">" + title + "</a></h3></div></li>\n";
    case Form::YahooYschttl:
        return "<li><div class=\"res\"><h3><a class=\"yschttl spt\" href=\"" + yahooRedirect(url) + "\">" + title +
               "</a></h3></div></li>\n";
    case Form::YahooHd:
        return "<li><div class=\"hd\"><h3><a href=\"" + escaped(url) + "\">" + title + "</a></h3></div></li>\n";
    case Form::YahooApi:
        return "<result><title><![CDATA[" + title + "]]></title><url>" + escaped(url) + "</url></result>\n";
    case Form::Ask:
        // Ids count from r0 on each page.
        return "<div class=\"wresult\"><a id=\"r" + QByteArray::number(n % 10) + "_t\" href=\"" + escaped(url) +
               "\" class=\"title\">" + title + "</a></div>\n";
    case Form::Aol:
        return "<li><h3 class=\"hac\"><a rel=\"f:url\" href=\"" + escaped(url) + "\" class=\"find\">" + title +
               "</a></h3></li>\n";
    case Form::AolDeleted:
        return "<li><h3 class=\"hac\"><a href=\"" + escaped(url) + "\">" + title +
               "</a></h3><p class=\"deleted\" property=\"f:url\">" + escaped(url) + "</p></li>\n";
    case Form::None:
        break;
    }
    return {};
}

QByteArray html(const QByteArray &body)
{
    return "<!DOCTYPE html>\n<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
           "<title>results</title></head><body>\n" +
           body + "</body></html>\n";
}

} // namespace

SimulatedEngines::SimulatedEngines(FakeEngineServer &server)
    : m_server(server)
{
    m_server.setFallback([this](const FakeRequest &request) { return answer(request); });
}

SimulatedEngines::~SimulatedEngines()
{
    m_server.setFallback({});
}

void SimulatedEngines::setResults(const QString &keyword, const QStringList &urls)
{
    m_results.insert(keyword, urls);
}

QStringList SimulatedEngines::ranked(int total, const QList<QPair<int, QString>> &placed)
{
    QStringList urls;
    for (int i = 1; i <= total; ++i)
        urls << QStringLiteral("http://filler-%1.example/page").arg(i);
    for (const auto &[position, url] : placed) {
        if (position >= 1 && position <= total)
            urls[position - 1] = url;
    }
    return urls;
}

QStringList SimulatedEngines::resultsOf(const QString &keyword) const
{
    const auto found = m_results.constFind(keyword);
    if (found != m_results.cend())
        return *found;
    return ranked(m_fillerCount, {});
}

SimulatedEngines::Form SimulatedEngines::formOf(const FakeRequest &request)
{
    const QString &host = request.host;
    const QString &path = request.path;
    if (path == QLatin1String("/search")) {
        if (host.contains(QLatin1String("google")))
            return Form::GoogleOrganic;
        if (host.contains(QLatin1String("bing")))
            return Form::BingOrganic;
        if (host.contains(QLatin1String("yahoo"))) {
            if (host.endsWith(QLatin1String(".jp")))
                return Form::YahooHd;
            const QString label = host.section(QLatin1Char('.'), 0, 0);
            if (label == QLatin1String("uk") || label == QLatin1String("tw") || label == QLatin1String("hk"))
                return Form::YahooYschttl;
            return Form::YahooTitle;
        }
        return Form::None;
    }
    if (path == QLatin1String("/ajax/services/search/web"))
        return Form::GoogleApi;
    if (path == QLatin1String("/xml.aspx"))
        return Form::BingApi;
    if (path.startsWith(QLatin1String("/ysearch/web/v1/")))
        return Form::YahooApi;
    if (path == QLatin1String("/web"))
        return Form::Ask;
    if (path == QLatin1String("/aol/search"))
        return host.endsWith(QLatin1String(".jp")) || host.endsWith(QLatin1String(".in")) ? Form::AolDeleted
                                                                                          : Form::Aol;
    return Form::None;
}

QByteArray SimulatedEngines::contentType(Form form)
{
    switch (form) {
    case Form::GoogleApi:
        return "application/json; charset=utf-8";
    case Form::BingApi:
    case Form::YahooApi:
        return "text/xml; charset=utf-8";
    default:
        return "text/html; charset=utf-8";
    }
}

QByteArray SimulatedEngines::page(Form form, const QStringList &urls)
{
    QByteArray entries;
    for (int n = 0; n < urls.size(); ++n)
        entries += entry(form, urls.at(n), n);
    switch (form) {
    case Form::GoogleOrganic:
        return html("<div id=\"res\"><ol>\n" + entries + "</ol></div>\n");
    case Form::GoogleApi:
        return "{\"responseData\":{\"results\":[" + entries + "],\"cursor\":{}},\"responseStatus\":200}\n";
    case Form::BingOrganic:
        return html("<ol id=\"b_results\">\n" + entries + "</ol>\n");
    case Form::BingApi:
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<SearchResponse><web:Web><web:Results>\n" + entries +
               "</web:Results></web:Web></SearchResponse>\n";
    case Form::YahooApi:
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ysearchresponse responsecode=\"200\"><resultset_web>\n" +
               entries + "</resultset_web></ysearchresponse>\n";
    case Form::None:
        return html("<p>nothing here</p>\n");
    default:
        return html("<div id=\"results\"><ol>\n" + entries + "</ol></div>\n");
    }
}

FakeResponse SimulatedEngines::answer(const FakeRequest &request) const
{
    const Form form = formOf(request);
    QString keyword;
    int offset = 0;
    int count = 10;
    switch (form) {
    case Form::GoogleOrganic:
        keyword = text(request, "q");
        offset = item(request, "start", 0);
        count = item(request, "num", 10);
        break;
    case Form::GoogleApi:
        keyword = text(request, "q");
        offset = item(request, "start", 0);
        count = 8;
        break;
    case Form::BingOrganic:
        keyword = text(request, "q");
        offset = item(request, "first", 1) - 1;
        break;
    case Form::BingApi:
        keyword = text(request, "query");
        offset = item(request, "web.offset", 0);
        count = item(request, "web.count", 10);
        break;
    case Form::YahooTitle:
    case Form::YahooHd:
    case Form::YahooYschttl:
        keyword = text(request, "p");
        offset = item(request, "b", 1) - 1;
        break;
    case Form::YahooApi:
        keyword = request.path.mid(QStringLiteral("/ysearch/web/v1/").size());
        offset = item(request, "start", 0);
        count = item(request, "count", 10);
        break;
    case Form::Ask:
        keyword = text(request, "q");
        offset = (item(request, "page", 1) - 1) * 10;
        break;
    case Form::Aol:
    case Form::AolDeleted:
        keyword = text(request, "q");
        count = item(request, "count_override", 10);
        offset = (item(request, "page", 1) - 1) * count;
        break;
    case Form::None: {
        FakeResponse missing = FakeResponse::error(404);
        missing.body = "no engine answers " + request.url().toEncoded();
        return missing;
    }
    }
    const QStringList results = resultsOf(keyword);
    const QStringList slice = offset >= 0 && offset < results.size() ? results.mid(offset, count) : QStringList();
    return FakeResponse::page(page(form, slice), contentType(form));
}
