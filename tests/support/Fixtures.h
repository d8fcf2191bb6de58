#pragma once

#include <QByteArray>
#include <QString>

// The result-page fixtures in tests/check/fixtures (written by generate.py
// there), for tests, the fake engine server and the benchmarks.
namespace Fixtures {

QString folder();
QString path(const QString &name);
QByteArray bytes(const QString &name);
// The file read as UTF-8.
QString text(const QString &name);

} // namespace Fixtures
