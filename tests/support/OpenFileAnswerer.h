#pragma once

#include "settings/GuiUtilities.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the file dialogs that code opens through chooseOpenFile while it
// lives: every one gets the same path (empty: cancelled). Records the caption,
// folder and filter of each.
class OpenFileAnswerer
{
public:
    explicit OpenFileAnswerer(const QString &path)
    {
        setOpenFileChooser([this, path](const QString &caption, const QString &folder, const QString &filter) {
            m_asked.append({caption, folder, filter});
            return path;
        });
    }
    ~OpenFileAnswerer() { setOpenFileChooser({}); }
    OpenFileAnswerer(const OpenFileAnswerer &) = delete;
    OpenFileAnswerer &operator=(const OpenFileAnswerer &) = delete;

    // Caption, folder and filter of each dialog, in order.
    const QList<QStringList> &asked() const { return m_asked; }

private:
    QList<QStringList> m_asked;
};
