#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// How the checks and the one-off search build engine addresses and follow
// redirects, in one place so they all do it alike.
namespace EngineUrl {

using QueryItems = QList<QPair<QString, QString>>;

// The address with this query, every key and value fully percent-encoded: an
// engine reads "+" as a blank and "%41" as "A", so "c++" goes out as
// "c%2B%2B" and "50%off" as "50%25off".
QUrl withQuery(QUrl url, const QueryItems &items);

// Text to place in a path as one segment: "/", "?", "#" and "%" are encoded.
QString pathSegment(const QString &text);

// Where a redirect answer to a request for `asked` leads: its target resolved
// against `asked` (not against the address the reply came from, which routing
// may have changed). Invalid when the target is no http or https address or
// would lead from https down to http.
QUrl redirectTarget(const QUrl &asked, const QUrl &target);

} // namespace EngineUrl
