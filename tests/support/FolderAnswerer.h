#pragma once

#include "settings/GuiUtilities.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the folder dialogs that code opens through chooseFolder while it
// lives: every one gets the same path (empty: cancelled). Records the caption
// and starting folder of each.
class FolderAnswerer
{
public:
    explicit FolderAnswerer(const QString &path)
    {
        setFolderChooser([this, path](const QString &caption, const QString &folder) {
            m_asked.append({caption, folder});
            return path;
        });
    }
    ~FolderAnswerer() { setFolderChooser({}); }
    FolderAnswerer(const FolderAnswerer &) = delete;
    FolderAnswerer &operator=(const FolderAnswerer &) = delete;

    // Caption and starting folder of each dialog, in order.
    const QList<QStringList> &asked() const { return m_asked; }

private:
    QList<QStringList> m_asked;
};
