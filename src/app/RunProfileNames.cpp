#include "RunProfileNames.h"

void RunProfileNames::renamed(const QString &from, const QString &to)
{
    follow(from, to);
}

void RunProfileNames::removed(const QString &url)
{
    follow(url, QString());
}

QString RunProfileNames::current(const QString &jobUrl) const
{
    const auto it = m_now.constFind(jobUrl);
    return it == m_now.cend() ? jobUrl : it.value();
}

void RunProfileNames::follow(const QString &from, const QString &to)
{
    // Whichever name of the run the profile called `from` had: profile names
    // are unique, so at most one entry leads there.
    for (auto it = m_now.begin(); it != m_now.end(); ++it) {
        if (!it.value().isNull() && it.value() == from) {
            if (it.key() == to)
                m_now.erase(it);
            else
                it.value() = to;
            return;
        }
    }
    // Else `from` is its name at the run's start, unless that name had gone to
    // another profile before: then this one came during the run, and no job
    // names it.
    if (!m_now.contains(from))
        m_now.insert(from, to);
}
