#pragma once

#include "settings/GuiUtilities.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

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

    // The cases of a window's folder button that starts in the export
    // location (the current folder when there is none): the options' export
    // location, the answer, the folder the chooser starts in and the folder
    // field afterwards. `fieldBefore` is what the field held before a
    // cancelled choice, which keeps it.
    static void addChooserRows(const QString &fieldBefore)
    {
        QTest::addColumn<QString>("exportLocation");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("startFolder");
        QTest::addColumn<QString>("field");
        QTest::newRow("no export location: current folder") << ""
                                                            << "/chosen" << QDir::currentPath() << "/chosen";
        QTest::newRow("export location") << "/exports"
                                         << "/chosen"
                                         << "/exports"
                                         << "/chosen";
        QTest::newRow("cancelled") << "/exports"
                                   << ""
                                   << "/exports" << fieldBefore;
    }

private:
    QList<QStringList> m_asked;
};
