#pragma once

#include "Language.h"

#include <QList>
#include <QObject>

#include <memory>

// The language packs of one folder, in file-name order. The manager owns its
// records: clearing or destroying it deletes them.
class LanguageManager : public QObject
{
    Q_OBJECT

public:
    LanguageManager();
    ~LanguageManager() override;

    void loadLangFiles(const QString &folder);
    void loadLanguage(const QString &path);
    void clear();

    int getLanguagesCount() const { return languages.size(); }
    bool isValidIndex(int index) const { return index >= 0 && index < languages.size(); }
    Language *getLanguage(int index) const;
    bool containsLanguageId(const QString &id) const;

    // The first pack whose translation file is "Plemo_<code>.qm" for the
    // language code of the locale name (the part before "_"). Without a name,
    // the program's locale: the system's unless one was set (QLocale::setDefault).
    Language *getLanguageForSystemLocale() const;
    Language *getLanguageForLocale(const QString &localeName) const;
    QString getDefaultLanguageFile() const;
    QString getDefaultLanguageFile(const QString &localeName) const;

    static QString defaultLanguageFileForFolder(const QString &folder);
    static QString defaultLanguageFileForFolder(const QString &folder, const QString &localeName);
    // The translation file of a pack, or "null" when it has none, names no bare
    // file name, or the file is missing.
    static QString qmFileForLanguageFile(const QString &path);
    // A new record owned by the caller, or null when no file exists at the path.
    static std::unique_ptr<Language> readLanguageFile(const QString &path);

private:
    QList<Language *> languages;
};
