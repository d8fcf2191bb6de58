#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The status line and header fields of one HTTP response, in the order the
// server sent them (fields of one name that came more than once are joined by
// the network layer: Set-Cookie values by line breaks, others by ", ").
// A default-made header is not valid: no response arrived.
class HttpResponseHeader
{
public:
    using Fields = QList<QPair<QByteArray, QByteArray>>;

    HttpResponseHeader() = default;
    HttpResponseHeader(int statusCode, const QString &reasonPhrase, const Fields &fields);

    bool isValid() const { return m_statusCode > 0; }
    int statusCode() const { return m_statusCode; }
    QString reasonPhrase() const { return m_reasonPhrase; }
    Fields fields() const { return m_fields; }

    // The field of that name, compared without regard to case.
    bool hasKey(const QByteArray &name) const;
    QByteArray value(const QByteArray &name) const;

private:
    int m_statusCode = 0;
    QString m_reasonPhrase;
    Fields m_fields;
};
