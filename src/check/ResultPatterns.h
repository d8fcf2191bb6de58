#pragma once

#include <QRegularExpression>
#include <QString>

// The thirteen result-page patterns, one per page or answer form an engine
// sends. Each captures the URL of one result in group 1. They are built once,
// before any check runs, and are only read afterwards, by any thread.
//
// They are written for QRegularExpression and keep the meaning these patterns
// have under leftmost-shortest matching: a match ends as early as it can, a run
// of any characters stops at the first place where the rest of the pattern
// follows, and group 1 still runs up to the first character its class excludes.
// The laziness is spelt out with possessive runs and look-aheads instead of
// backtracking, so a match costs one pass over the text it spans however long
// that is. Where everything after the start of a pattern is preceded by such a
// run, (*COMMIT) stops the search once that start was found without its tail:
// no later start can have a tail either, so a page whose layout lost the tail
// costs one pass instead of one pass per start.
//
// Letters match in either case, ASCII only, and \s is any character that
// QChar::isSpace() accepts; compile() turns the texts below into that form.
namespace ResultPatterns {

const QString &googleResultPattern();
const QString &googleVresultPattern();
const QString &googleH4ResultPattern();
const QString &googleApiResultPattern();
const QString &bingResultPattern();
const QString &bingApiResultPattern();
const QString &yahooApiResultPattern();
const QString &yahooTitleResultPattern();
const QString &yahooHdResultPattern();
const QString &yahooYschttlResultPattern();
const QString &askResultPattern();
const QString &aolResultPattern();
const QString &aolDeletedResultPattern();

// Image-search links, searched for anywhere in a result URL.
const QString &googleImagesLinkPattern();

// The compiled form of a pattern text: shared for the patterns above, built on
// the spot for any other text.
QRegularExpression expression(const QString &pattern);

// Compiles a text written in the notation above (letters of either case, \s as
// QChar::isSpace, "." matching line breaks too).
QRegularExpression compile(const QString &pattern);

} // namespace ResultPatterns
