#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// The one-off search of the one-off results window: the first ten result pages
// of one keyword on one engine, fetched one after another on the GUI thread
// (its events go on being served meanwhile), and every result link on them.
//
// The engine is named by a host text such as "google.co.uk" or "bing.com"; the
// engine family is the first of google, bing, yahoo, ask and aol found in it.
class KeywordService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordService)

public:
    explicit KeywordService(QObject *parent = nullptr);
    ~KeywordService() override;

    // Fetches and parses the pages, emits keywordCheckFinished() once, then
    // returns true. A call made while a search of this object runs (from a
    // window event during its waits) is refused: false and no signal, so an
    // older search never overwrites the results of a newer one.
    bool checkKeyword(const QString &keyword, const QString &engine);
    bool isBusy() const { return m_busy; }

    // The address of one result page; page is the page number as decimal
    // text, "0" for the first. Empty for an engine text of no family.
    static QUrl buildSearchUrl(const QString &engine, const QString &keyword, const QString &page);

signals:
    void keywordCheckFinished(const QStringList &urls);

private:
    bool m_busy = false;
};
