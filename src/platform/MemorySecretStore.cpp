/*
 * Keeps secrets in a map and, while told to fail, answers Failed without touching them.
 */
#include "MemorySecretStore.h"

SecretStore::Status MemorySecretStore::store(const QString &name, const QString &secret)
{
    if (m_failing)
        return Status::Failed;
    m_entries.insert(name, secret);
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::read(const QString &name, QString *secret)
{
    m_reads.append(name);
    if (m_failing)
        return Status::Failed;
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        return Status::NotFound;
    // A null `secret` makes this a plain test for existence.
    if (secret)
        *secret = it.value();
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString &name)
{
    if (m_failing)
        return Status::Failed;
    // QMap::remove returns how many entries went, so removing a name twice gives NotFound.
    return m_entries.remove(name) > 0 ? Status::Ok : Status::NotFound;
}
