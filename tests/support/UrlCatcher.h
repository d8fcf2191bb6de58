#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// While it lives, records every link the desktop is asked to open under the
// web schemes and the ones a link must never reach (file, javascript), instead
// of opening it.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};
