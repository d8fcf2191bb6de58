#pragma once

#include <QIODevice>

// A device that accepts the given number of bytes and then refuses every
// write, as a full disk does; for the error paths of exporters.
class FailingDevice final : public QIODevice
{
public:
    explicit FailingDevice(qint64 acceptBytes = 0)
        : m_left(acceptBytes)
    {
        open(QIODevice::WriteOnly);
    }

    QByteArray written() const { return m_written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_left <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = qMin(size, m_left);
        m_written.append(data, taken);
        m_left -= taken;
        return taken;
    }

private:
    qint64 m_left;
    QByteArray m_written;
};
