#pragma once

#include <QHash>
#include <QString>

// What the profiles of a rank run are called now. A run's jobs keep the
// profile URL they were collected under, while the user may rename and remove
// profiles until the run ends; the results still belong to the profile they
// were checked for. This follows each URL a job can carry (the names at the
// run's start) through the renames and removals since, so a chain A -> B -> C
// leads A to C, a profile renamed back is left as it was, and a name freed by
// a rename or a removal and then taken by another profile never draws the
// earlier profile's results to that one.
class RunProfileNames
{
public:
    // A new run: every name stands for itself.
    void clear() { m_now.clear(); }
    // A profile renamed from `from` to `to`.
    void renamed(const QString &from, const QString &to);
    // The profile now named `url` is gone.
    void removed(const QString &url);
    // The name now of the profile a job of the run names `jobUrl`; a null
    // string when that profile is gone.
    QString current(const QString &jobUrl) const;

private:
    void follow(const QString &from, const QString &to);

    // A job's URL -> the name now, null for a profile removed. Names that
    // never changed are not listed.
    QHash<QString, QString> m_now;
};
