#include "FileNameFit.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// 64 bits: names of different sites meet by chance only after billions.
constexpr qsizetype kHashDigits = 16;

qsizetype encodedSize(const QString &name)
{
    return QFile::encodeName(name).size();
}

} // namespace

QString FileNameFit::fitSite(const QString &site, const QString &url,
                             const std::function<QString(const QString &)> &nameFor)
{
    const QString whole = nameFor(site);
    const qsizetype excess = encodedSize(whole) - kMaxNameBytes;
    if (excess <= 0)
        return whole;

    const QString tail =
        QLatin1Char('~') +
        QString::fromLatin1(
            QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
    // The site may keep what is left after the excess and the tail; whole
    // characters only, so no half of a multi-byte or surrogate pair remains.
    const qsizetype keep = encodedSize(site) - excess - encodedSize(tail);
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < site.size()) {
        const qsizetype next = end + (site.at(end).isHighSurrogate() && end + 1 < site.size() ? 2 : 1);
        const qsizetype size = encodedSize(site.mid(end, next - end));
        if (bytes + size > keep)
            break;
        bytes += size;
        end = next;
    }
    return nameFor(site.left(end) + tail);
}
