#include "HttpResponseHeader.h"

HttpResponseHeader::HttpResponseHeader(int statusCode, const QString &reasonPhrase, const Fields &fields)
    : m_statusCode(statusCode)
    , m_reasonPhrase(reasonPhrase)
    , m_fields(fields)
{}

bool HttpResponseHeader::hasKey(const QByteArray &name) const
{
    for (const auto &[key, value] : m_fields) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray HttpResponseHeader::value(const QByteArray &name) const
{
    for (const auto &[key, value] : m_fields) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
