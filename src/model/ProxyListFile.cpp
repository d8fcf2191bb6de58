#include "ProxyListFile.h"

#include "ProxyItem.h"

#include <QRegularExpression>

namespace ProxyListFile {

Contents parse(const QByteArray &bytes)
{
    Contents contents;
    const qsizetype end = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    // A UTF-8 byte-order mark, as Latin-1, where a line starts: files saved
    // with a mark and joined.
    static const QString mark = QString::fromLatin1("\xEF\xBB\xBF");
    for (QString line : text.split(lineEnd, Qt::SkipEmptyParts)) {
        while (line.startsWith(mark))
            line.remove(0, mark.size());
        const QStringList fields = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        const auto field = [&fields](int i) { return fields.value(i).trimmed(); };
        bool isNumber = false;
        const int port = field(1).toInt(&isNumber, 10);
        SqlDb::NewProxy proxy;
        proxy.address = field(0);
        if (proxy.address.isEmpty() || !isNumber || port < 1 || port > 65535) {
            ++contents.skipped;
            continue;
        }
        proxy.port = port;
        proxy.country = field(2);
        proxy.username = field(3);
        proxy.password = field(4);
        proxy.type = ProxyTexts::http;
        proxy.status = ProxyTexts::notCheck;
        proxy.method = ProxyTexts::customize;
        contents.proxies.append(proxy);
    }
    return contents;
}

} // namespace ProxyListFile
