#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// Answers the menus run through execMenu while it lives, without showing
// them: it records each menu's entries (separators left out) and chooses the
// entry with the given text, or none.
class MenuAnswerer
{
public:
    explicit MenuAnswerer(const QString &choice = QString());
    ~MenuAnswerer();
    MenuAnswerer(const MenuAnswerer &) = delete;
    MenuAnswerer &operator=(const MenuAnswerer &) = delete;

    void setChoice(const QString &choice) { m_choice = choice; }
    // The entries of every menu run so far, one list per menu.
    const QList<QStringList> &menus() const { return m_menus; }

private:
    QAction *answer(QMenu *menu);

    QString m_choice;
    QList<QStringList> m_menus;
};
