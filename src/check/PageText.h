#pragma once

#include <QByteArray>
#include <QString>

// How the checks and the one-off search turn an answer's bytes into text.
namespace PageText {

// Decoded with the code page the page names in its byte-order mark or its
// charset meta element, else as Latin-1. Pages in Shift_JIS, GB18030,
// windows-1251 and the like need the legacy codecs for this.
QString decode(const QByteArray &bytes);

} // namespace PageText
