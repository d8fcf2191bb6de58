#pragma once

#include "settings/GuiUtilities.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the file dialogs that code opens through chooseOpenFile (or, made
// with Save, chooseSaveFile) while it lives: every one gets the same path
// (empty: cancelled). Records the caption, folder and filter of each.
class OpenFileAnswerer
{
public:
    enum Kind { Open, Save };

    explicit OpenFileAnswerer(const QString &path, Kind kind = Open)
        : m_kind(kind)
    {
        const OpenFileChooser chooser = [this, path](const QString &caption, const QString &folder,
                                                     const QString &filter) {
            m_asked.append({caption, folder, filter});
            return path;
        };
        if (kind == Open)
            setOpenFileChooser(chooser);
        else
            setSaveFileChooser(chooser);
    }
    ~OpenFileAnswerer()
    {
        if (m_kind == Open)
            setOpenFileChooser({});
        else
            setSaveFileChooser({});
    }
    OpenFileAnswerer(const OpenFileAnswerer &) = delete;
    OpenFileAnswerer &operator=(const OpenFileAnswerer &) = delete;

    // Caption, folder and filter of each dialog, in order.
    const QList<QStringList> &asked() const { return m_asked; }

private:
    Kind m_kind;
    QList<QStringList> m_asked;
};
