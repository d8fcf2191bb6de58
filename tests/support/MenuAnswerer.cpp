/*
 * Puts its own callback in place of the running of menus: the callback notes the entry texts and
 * returns the matching action, and the destructor takes it out again.
 */
#include "MenuAnswerer.h"

#include "settings/GuiUtilities.h"

#include <QAction>
#include <QMenu>

MenuAnswerer::MenuAnswerer(const QString &choice)
    : m_choice(choice)
{
    setMenuRunner([this](QMenu *menu) { return answer(menu); });
}

MenuAnswerer::~MenuAnswerer()
{
    setMenuRunner({});
}

QAction *MenuAnswerer::answer(QMenu *menu)
{
    QStringList entries;
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries.append(action->text());
        // With equal texts the last one wins.
        if (!m_choice.isEmpty() && action->text() == m_choice)
            chosen = action;
    }
    m_menus.append(entries);
    return chosen;
}
