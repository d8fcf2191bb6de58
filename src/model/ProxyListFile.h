#pragma once

#include "SqlDb.h"

#include <QByteArray>
#include <QList>

// The proxy list file the proxy manager imports: one proxy per line, fields
// separated by commas in the order address, port, country, user name,
// password. The bytes are read as Latin-1 up to the first zero byte; lines end
// at LF, CR LF or a lone CR, and empty lines are dropped. A UTF-8 byte-order
// mark that starts a line is dropped.
//
// Empty fields keep their places, so "1.2.3.4,8080,USA,,secret" carries the
// password "secret" and no user name: a password never slides into the user
// name, which is shown in clear. Each field is trimmed; fields after the fifth
// are ignored. A line whose address is empty or whose port is not a number
// from 1 to 65535 (a proxy port is 16 bits) is skipped and counted. The
// proxies come out as the user's own ("HTTP", "Not Check", "Customize"); the
// file's texts reach the database only as bound values.
namespace ProxyListFile {

struct Contents
{
    QList<SqlDb::NewProxy> proxies;
    int skipped = 0; // lines without an address or a usable port
};

Contents parse(const QByteArray &bytes);

} // namespace ProxyListFile
