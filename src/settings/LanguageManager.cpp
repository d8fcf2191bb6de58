/*
 * Reads the ".language" INI files of a folder into owned records and picks the one that suits a
 * locale. loadLangFiles replaces the whole list, and the lookups then search it in its sorted
 * order, falling back to a fixed file name when no pack matches. The static functions need no
 * loaded manager: they work from a path or build a temporary one. Only qmFileForLanguageFile
 * checks the translation file on disk; the records hold whatever the description says.
 */
#include "LanguageManager.h"

#include "Utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <algorithm>

namespace {

const QString kDefaultLanguageFile = QStringLiteral("english_uk.language");

void readInto(Language &language, const QString &path)
{
    // The name comes from the path, not the INI, so it is set even when every key is missing.
    language.setFileName(QFileInfo(path).fileName());
    const QSettings ini(path, QSettings::IniFormat);
    const auto text = [&ini](const char *key) { return ini.value(QLatin1String(key), QString()).toString(); };
    language.setFile(text("language/file"));
    language.setId(text("language/id"));
    language.setVersion(text("language/version"));
    language.setAuthor(text("language/author"));
    language.setContact(text("language/contact"));
    language.setDescription(text("language/description"));
}

} // namespace

LanguageManager::LanguageManager()
    : QObject(nullptr)
{
}

LanguageManager::~LanguageManager()
{
    clear();
}

void LanguageManager::clear()
{
    // Pointers handed out by getLanguage or the locale lookups dangle from here on.
    qDeleteAll(languages);
    languages.clear();
}

void LanguageManager::loadLanguage(const QString &path)
{
    // QSettings accepts a missing file as an empty one, so without this test a blank record would
    // be added.
    if (!QFileInfo::exists(path))
        return;
    auto *language = new Language;
    readInto(*language, path);
    languages.append(language);
}

void LanguageManager::loadLangFiles(const QString &folder)
{
    clear();
    // Sorting decides which pack wins when two name the same translation file, since the locale
    // lookup returns the first match.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // Character-code order, letter case counting.
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        if (name.endsWith(QLatin1String(".language")))
            loadLanguage(QDir::toNativeSeparators(folder + QLatin1Char('/') + name));
    }
}

Language *LanguageManager::getLanguage(int index) const
{
    return isValidIndex(index) ? languages.at(index) : nullptr;
}

bool LanguageManager::containsLanguageId(const QString &id) const
{
    return std::any_of(languages.cbegin(), languages.cend(),
                       [&id](const Language *l) { return l->getId() == id; });
}

Language *LanguageManager::getLanguageForSystemLocale() const
{
    return getLanguageForLocale(QLocale().name());
}

Language *LanguageManager::getLanguageForLocale(const QString &localeName) const
{
    const int underscore = localeName.indexOf(QLatin1Char('_'));
    // "de_DE" gives "de" and so "Plemo_de.qm"; a name without "_", such as "C", gives an empty
    // code and "Plemo_.qm".
    const QString code = underscore < 0 ? QString() : copyRange(localeName, 0, underscore);
    const QString expected = QStringLiteral("Plemo_%1.qm").arg(code);
    for (Language *language : languages) {
        if (language->getFile() == expected)
            return language;
    }
    return nullptr;
}

QString LanguageManager::getDefaultLanguageFile() const
{
    return getDefaultLanguageFile(QLocale().name());
}

QString LanguageManager::getDefaultLanguageFile(const QString &localeName) const
{
    const Language *language = getLanguageForLocale(localeName);
    // The fallback is returned without checking that such a pack was loaded.
    return language ? language->getFileName() : kDefaultLanguageFile;
}

QString LanguageManager::defaultLanguageFileForFolder(const QString &folder)
{
    return defaultLanguageFileForFolder(folder, QLocale().name());
}

QString LanguageManager::defaultLanguageFileForFolder(const QString &folder, const QString &localeName)
{
    LanguageManager manager;
    manager.loadLangFiles(folder);
    return manager.getDefaultLanguageFile(localeName);
}

QString LanguageManager::qmFileForLanguageFile(const QString &path)
{
    const QString none = QStringLiteral("null");
    const QSettings ini(path, QSettings::IniFormat);
    const QString value = ini.value(QStringLiteral("language/file"), none).toString();
    // A missing key and a literal "null" in any letter case end the same way.
    if (value.toLower() == none)
        return none;

    // Packs can arrive with updates: the value must be a bare file name that
    // stays inside the pack's own folder.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("..")
        || value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')))
        return none;

    const QString folder = QFileInfo(path).path();
    const QString qmPath = folder + QLatin1Char('/') + value;
    const QFileInfo qm(qmPath);
    if (!qm.isFile())
        return none;
    // Canonical paths resolve symbolic links, so a bare name that links to a file in another
    // folder is refused too.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || qm.canonicalPath() != canonicalFolder)
        return none;
    // The path as built is returned, not the canonical one.
    return qmPath;
}

std::unique_ptr<Language> LanguageManager::readLanguageFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return nullptr;
    auto language = std::make_unique<Language>();
    readInto(*language, path);
    return language;
}
