#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include "ResultScanner.h"

#include <map>
#include <memory>

// The results of one site on the pages handed in: (position, URL) pairs in page
// order. Positions count the results of all pages from 1; several pairs may
// share one (places and video links).
using ResultUrlList = QList<QPair<int, QString>>;

// Host of the advertisers' click links on Yahoo result pages.
inline constexpr QStringView bingAdsClickHost(u"r.msn.com");
// Google Maps host names begin with this.
inline constexpr QStringView googleMapsHostMarker(u"maps.google.");

// Turns the text of result pages into result URLs. A check builds one, sets the
// mode flags of its engine and asks it about its site and competitors after
// every page; the one-off search asks it for every result link.
//
// The object remembers how far it has scanned a page text, so a check that
// hands in its pages again with one more appended costs only the new part. The
// answers are those of a scan from the start. One object serves one thread.
//
// A check may keep its pages here (appendPage(), and pages() as the text to
// parse): then no page already there is copied or compared again, and the time
// a check spends here grows with its pages, not with their square.
class Regex final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Regex)

public:
    explicit Regex(QObject *parent = nullptr);
    ~Regex() override;

    void setAolAlternative(bool on) { aolAlternative = on; }
    void setBingApiMode(bool on) { bingApiMode = on; }
    void setGoogleApiMode(bool on) { googleApiMode = on; }
    void setYahooHdMode(bool on) { yahooHdMode = on; }
    void setYahooYschttlMode(bool on) { yahooYschttlMode = on; }
    void setYahooApiMode(bool on) { yahooApiMode = on; }

    // `valid`: the page is known to hold no unpaired surrogate (text from a
    // decoder that never leaves one); other pages are checked here, once.
    void appendPage(const QString &page, bool valid = false);
    const QString &pages() const { return m_pages; }

    // The results of siteUrl on the pages of a catalogue entry of the engine
    // named exactly "Google", "Bing", "Yahoo", "Ask" or "AOL"; empty for any
    // other name.
    ResultUrlList getResultUrls(const QString &engine, const QString &text, const QString &siteUrl);

    // How many results the text holds for that engine, whatever their site:
    // every match of the pattern getResultUrls() reads, ads and links into the
    // engine's own searches included. A check tells an answer without any
    // result (a refusal, a captcha, a layout it cannot read) from one without
    // the site by it.
    qsizetype resultCount(const QString &engine, const QString &text);

    // One pattern applied to the text for one site.
    ResultUrlList parseResults(const QString &pattern, const QString &text, const QString &siteUrl);

    // Every result link of the engine that the host text names, as captured, in
    // page order; empty when it names none of the five.
    QStringList getResultUrlsByHost(const QString &host, const QString &text);

private:
    // What one match made for a site: an organic result, or a places or video
    // link whose headings are filled in from the whole text at every call.
    struct SiteEntry
    {
        int position;
        int kind;
        QString url;
    };
    // What the stable matches of one pattern made for one site so far.
    struct SiteResults
    {
        quint64 generation = 0;
        qsizetype consumed = 0;
        int position = 0;
        QList<SiteEntry> entries;
    };

    // The pattern getResultUrls() reads for the engine and the mode flags;
    // nullptr for an unknown engine.
    const QString *patternFor(const QString &engine) const;
    ResultScanner &scanner(const QString &pattern);
    const QList<ResultScanner::Match> &matches(const QString &pattern, const QString &text);

    bool aolAlternative = false;
    bool bingApiMode = false;
    bool googleApiMode = false;
    bool yahooHdMode = false;
    bool yahooYschttlMode = false;
    bool yahooApiMode = false;

    std::map<QString, std::unique_ptr<ResultScanner>> m_scanners;
    // By the scanner of the pattern and the site.
    std::map<std::pair<const ResultScanner *, QString>, SiteResults> m_siteResults;
    QString m_lastPattern; // the key of the scanner asked for last
    ResultScanner *m_lastScanner = nullptr;
    QString m_pages;
    bool m_pagesValid = true; // no page kept holds an unpaired surrogate
};
