#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the news line: the last title and link pair of the small news file
// whose address is the setting newsUrl, reported once by newsGotFinished. A
// fetch that fails reports nothing. The address must be http or https, as
// must every redirect, which is followed up to five in a row and never from
// https down to http; an answer larger than 64 KiB is cut off and reports
// nothing; a link that is not a web address is reported empty.
class NewsGetter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsGetter)

public:
    explicit NewsGetter(QObject *parent = nullptr);
    ~NewsGetter() override;

    // Sends the request and returns at once.
    void fetchNews();
    // Fetches the given address instead of the setting's.
    void fetchNews(const QUrl &url);

    // The pair of the text, the last one found; empty texts when none.
    static QPair<QString, QString> lastPair(const QString &text);

public slots:
    QString newsTitle() { return m_title; }
    QString newsLink() { return m_link; }

signals:
    void newsGotFinished(const QString &title, const QString &link);

private slots:
    void handleReplyData(QNetworkReply *reply);
    void takeBody();

private:
    void request(const QUrl &url);

    QString m_title;
    QString m_link;
    QNetworkAccessManager *m_manager = nullptr;
    QUrl m_currentUrl;
    int m_redirects = 0;
    // The request under way and what has come of its body.
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    bool m_tooLarge = false;
};
