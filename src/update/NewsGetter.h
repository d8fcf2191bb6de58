#pragma once

#include <QObject>
#include <QString>

// Fetches the news line: the last title and link of the small news file whose
// address is the setting newsUrl, reported by newsGotFinished.
// Until the fetch is built it asks for nothing and reports nothing, as when
// the news cannot be fetched.
class NewsGetter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsGetter)

public:
    explicit NewsGetter(QObject *parent = nullptr);
    ~NewsGetter() override;

    void fetchNews();

signals:
    void newsGotFinished(const QString &title, const QString &link);
};
