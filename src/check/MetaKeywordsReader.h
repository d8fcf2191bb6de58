#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QUrl>

class CheckNetworkAccessManager;
class QNetworkReply;
class TimeLimit;

// Reads the words of a site's keywords meta element, for the new-profile
// dialog's keyword detection.
//
// The address is trimmed; an http or https scheme in any letter case is kept,
// any other text gets "http://" in front (so another scheme fails as an
// address). One GET with no header of its own, through a manager that follows
// nothing by itself (tests route it to a local server). Redirects: at most 5 in
// a row, each resolved against the address that answered it, http and https
// only, never from https down to http; any other target fails the read. The
// whole read has a 20 s limit (TimeLimit::Kind::SitePage), and only the first
// 1 MB of the body is read: the rest is not fetched and the part read is the
// page. The page is decoded by its byte-order mark or charset meta element,
// else as Latin-1, and only searched: its words are plain text, never markup.
//
// Once finished() has been emitted (exactly once), the outcome is one of:
// - Page: the answer was 200. content() is the captured content of the last
//   element that begins `<meta name="keywords" content="..."` (letter case
//   ignored, double quotes, name before content), empty when there is none;
//   words() are its words.
// - Failed: the request failed, the server answered with an HTTP error, a
//   redirect was refused or was one too many, or the time ran out.
// - Other: any other answer, with no words.
class MetaKeywordsReader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetaKeywordsReader)

public:
    enum class Outcome { Pending, Page, Failed, Other };

    static constexpr int maxRedirects = 5;
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;

    explicit MetaKeywordsReader(QObject *parent = nullptr);
    ~MetaKeywordsReader() override;

    void start(const QString &address);

    Outcome outcome() const { return m_outcome; }
    QString content() const { return m_content; }
    QStringList words() const { return m_words; }

    // The address a text asks for, by the scheme rule above.
    static QUrl requestUrl(const QString &address);
    // The captured content of the page's last keywords meta element; empty
    // when it has none.
    static QString lastContent(const QString &page);
    // Split at "," when there is one, else at runs of white space; each word
    // trimmed, empty ones dropped, repeats and case kept.
    static QStringList splitWords(const QString &content);

signals:
    void finished();

private:
    void request(const QUrl &url);
    void readBody();
    void handleReply();
    void end(Outcome outcome);
    void dropReply();

    CheckNetworkAccessManager *m_manager;
    TimeLimit *m_limit = nullptr;
    QNetworkReply *m_reply = nullptr;
    QUrl m_asked;
    QByteArray m_body;
    int m_redirects = 0;
    Outcome m_outcome = Outcome::Pending;
    QString m_content;
    QStringList m_words;
};
