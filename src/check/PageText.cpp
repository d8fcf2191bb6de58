/*
 * Leaves the choice of code page to QTextCodec's HTML detection.
 */
#include "PageText.h"

#include <QTextCodec>

QString PageText::decode(const QByteArray &bytes)
{
    return QTextCodec::codecForHtml(bytes)->toUnicode(bytes);
}
