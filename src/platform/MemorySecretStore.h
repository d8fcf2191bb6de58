#pragma once

#include "SecretStore.h"

#include <QMap>
#include <QStringList>

// A store in memory, for tests: it can be told to fail like an absent keyring.
class MemorySecretStore final : public SecretStore
{
public:
    Status store(const QString &name, const QString &secret) override;
    Status read(const QString &name, QString *secret) override;
    Status remove(const QString &name) override;

    void setFailing(bool failing) { m_failing = failing; }
    bool isFailing() const { return m_failing; }
    const QMap<QString, QString> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // The names asked for by read(), in order, failed reads included.
    const QStringList &reads() const { return m_reads; }
    void clearReads() { m_reads.clear(); }

private:
    QMap<QString, QString> m_entries;
    QStringList m_reads;
    bool m_failing = false;
};
