#include "ProgramOptions.h"

#include "LanguageManager.h"
#include "LegacyIniFile.h"
#include "SettingsDatabase.h"
#include "Utilities.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSettings>

namespace {

ProgramOptions *g_instance = nullptr;

const QString kPrefix = QStringLiteral("configuration/");

template<typename T>
T fromVariant(const QVariant &v);
template<>
bool fromVariant<bool>(const QVariant &v)
{
    return v.toBool();
}
template<>
int fromVariant<int>(const QVariant &v)
{
    return v.toInt();
}
template<>
QDate fromVariant<QDate>(const QVariant &v)
{
    return v.toDate();
}
template<>
QString fromVariant<QString>(const QVariant &v)
{
    return v.toString();
}

template<typename T>
constexpr ProgramOptions::Type typeOf();
template<>
constexpr ProgramOptions::Type typeOf<bool>()
{
    return ProgramOptions::Type::Bool;
}
template<>
constexpr ProgramOptions::Type typeOf<int>()
{
    return ProgramOptions::Type::Int;
}
template<>
constexpr ProgramOptions::Type typeOf<QDate>()
{
    return ProgramOptions::Type::Date;
}
template<>
constexpr ProgramOptions::Type typeOf<QString>()
{
    return ProgramOptions::Type::Text;
}

// Looks a key up without regard to letter case, as the older stores were read
// on a platform whose registry and INI reader ignored case.
class CaseInsensitiveKeys
{
public:
    explicit CaseInsensitiveKeys(const QSettings &store)
    {
        const QStringList keys = store.allKeys();
        for (const QString &key : keys) {
            const QString lower = key.toLower();
            if (!m_keys.contains(lower))
                m_keys.insert(lower, key);
        }
    }
    QString find(const QString &key) const { return m_keys.value(key.toLower()); }

private:
    QHash<QString, QString> m_keys;
};

} // namespace

const QList<ProgramOptions::SettingInfo> &ProgramOptions::settings()
{
    static const QList<SettingInfo> table = {
#define POLLWICK_INFO(Type_, name, Name, def, flags) {#name, typeOf<Type_>(), flags},
        POLLWICK_SETTINGS(POLLWICK_INFO)
#undef POLLWICK_INFO
    };
    return table;
}

ProgramOptions *ProgramOptions::instance()
{
    if (!g_instance)
        g_instance = new ProgramOptions(Platform::perUserFolder());
    return g_instance;
}

void ProgramOptions::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

ProgramOptions::ProgramOptions(const QString &optionsFolder)
    : QObject(nullptr)
    , applicationDir(QCoreApplication::applicationDirPath())
    , configFilePath(optionsFolder + QStringLiteral("/config.conf"))
{
    lastUpdate = QDate();
    Platform::makePrivateFolder(optionsFolder);
    settingsDatabase = new Core::SettingsDatabase(optionsFolder, QStringLiteral("settings"), this);
}

ProgramOptions::~ProgramOptions()
{
    save();
    if (g_instance == this)
        g_instance = nullptr;
}

QString ProgramOptions::defaultDataFilePath()
{
    return Platform::defaultDataFilePath();
}

void ProgramOptions::setDefault()
{
    const QString keptScheduleTime = lastScheduleTime;
#define POLLWICK_DEFAULT(Type_, name, Name, def, flags) name = def;
    POLLWICK_SETTINGS(POLLWICK_DEFAULT)
#undef POLLWICK_DEFAULT
    lastScheduleTime = keptScheduleTime;

    dataFilePath.clear();
    if (settingsDatabase->count())
        dataFilePath = settingsDatabase->dataFilePath();
    // The older default place names a file that has moved to the default one
    // (Platform::moveOlderDefaultDataFile); while it still holds one, it stays.
    if (dataFilePath.isEmpty() ||
        (dataFilePath == Platform::olderDefaultDataFilePath() && !QFile::exists(dataFilePath)))
        dataFilePath = defaultDataFilePath();

    languageFile = LanguageManager::defaultLanguageFileForFolder(getLanguagesPath());
    autoExportLocation = Platform::defaultExportFolder();
}

void ProgramOptions::load()
{
    emit optionsLoadBefore();
    setDefault();
    secretsInOlderStore.clear();

    if (settingsDatabase->count()) {
#define POLLWICK_LOAD(Type_, name, Name, def, flags) \
    if (!((flags) & Secret) && qstrcmp(#name, "dataFilePath") != 0) \
        name = fromVariant<Type_>(settingsDatabase->value(kPrefix + QStringLiteral(#name), QVariant::fromValue(name)));
        POLLWICK_SETTINGS(POLLWICK_LOAD)
#undef POLLWICK_LOAD

        loadSecret("bingApiKey", bingApiKey);
        loadSecret("googleApiKey", googleApiKey);
        loadSecret("yahooApiKey", yahooApiKey);
    } else {
        // Nothing of this version is stored yet, so the credential store holds
        // no key of ours: it is not asked until a key is saved.
        for (const char *name : {"bingApiKey", "googleApiKey", "yahooApiKey"}) {
            const QString key = kPrefix + QLatin1String(name);
            if (!secretEntries.contains(key))
                secretEntries.insert(key, Entry::Absent);
        }
        if (Platform::isWindowsVistaOrLater())
            importLegacyRegistrySettings();
        else
            importLegacyIniSettings();
    }

    emit optionsLoadAfter();
}

QString ProgramOptions::storedFlagKey(const QString &key)
{
    return key + QStringLiteral("Stored");
}

void ProgramOptions::loadSecret(const char *name, QString &field)
{
    // A key is taken from the credential store, which is asked only when it
    // holds the key or may hold it: a user without keys never waits for the
    // keyring, and one without a keyring is told once, not once per key. A
    // row in clear is what an older version left and moves into the store at
    // the next save. Failing both, an older settings store still holds the key
    // when the credential store has never accepted it: it is removed there
    // only once it has. Every save writes the key's row, so settings without
    // it (nor its flag) were never saved with the key: the store holds none.
    const QString key = kPrefix + QLatin1String(name);
    Entry entry = secretEntries.value(key, Entry::Unknown);
    if (entry == Entry::Unknown) {
        const QVariant flag = settingsDatabase->value(storedFlagKey(key));
        if (flag.isValid())
            entry = flag.toBool() ? Entry::Stored : Entry::Absent;
        else if (!settingsDatabase->contains(key))
            entry = Entry::Absent;
        if (entry == Entry::Absent)
            secretEntries.insert(key, entry);
    }
    if (entry != Entry::Absent) {
        QString secret;
        switch (SecretStore::instance()->read(key, &secret)) {
        case SecretStore::Status::Ok:
            field = secret;
            secretsInStore.insert(key);
            secretEntries.insert(key, Entry::Stored);
            return;
        case SecretStore::Status::NotFound:
            secretEntries.insert(key, Entry::Absent);
            break;
        case SecretStore::Status::Failed:
            SecretStore::reportUnavailableOnce();
            break;
        }
    }
    field = settingsDatabase->value(key, field).toString();
    if (field.isEmpty()) {
        field = legacySecret(key);
        if (!field.isEmpty())
            secretsInOlderStore.insert(key);
    }
}

bool ProgramOptions::save()
{
    emit optionsSaveBefore();

    bool ok = true;
    const bool inTransaction = settingsDatabase->transaction();
    settingsDatabase->beginGroup(QStringLiteral("configuration"));
#define POLLWICK_SAVE(Type_, name, Name, def, flags) \
    if (!((flags) & Secret)) \
        ok = settingsDatabase->setValue(QStringLiteral(#name), QVariant::fromValue(name)) && ok;
    POLLWICK_SETTINGS(POLLWICK_SAVE)
#undef POLLWICK_SAVE
    settingsDatabase->endGroup();
    if (inTransaction)
        ok = settingsDatabase->commit() && ok;

    storeSecret(QStringLiteral("bingApiKey"), bingApiKey);
    storeSecret(QStringLiteral("googleApiKey"), googleApiKey);
    storeSecret(QStringLiteral("yahooApiKey"), yahooApiKey);
    for (auto it = secretEntries.cbegin(); it != secretEntries.cend(); ++it) {
        if (it.value() != Entry::Unknown)
            ok = settingsDatabase->setValue(storedFlagKey(it.key()), it.value() == Entry::Stored) && ok;
    }

    emit optionsSaveAfter();
    return ok;
}

void ProgramOptions::storeSecret(const QString &name, const QString &value)
{
    const QString key = kPrefix + name;
    SecretStore *store = SecretStore::instance();

    if (value.isEmpty()) {
        // Nothing secret to keep: clear the entry this object holds and any row
        // left in clear. An entry that could not be read this session is not
        // the user's choice to clear, and unknown entries are not looked for,
        // so a user without keys never waits for the keyring.
        if (secretsInStore.contains(key) && store->remove(key) != SecretStore::Status::Failed) {
            secretsInStore.remove(key);
            secretEntries.insert(key, Entry::Absent);
        }
        settingsDatabase->setValue(key, QString(QLatin1String("")));
        // A key read from an older store and cleared since must not come back
        // from there at the next load.
        if (secretsInOlderStore.remove(key))
            removeLegacySecret(key);
        return;
    }

    if (store->store(key, value) != SecretStore::Status::Ok) {
        // The row keeps whatever it held; the key lives in memory for this run.
        SecretStore::reportUnavailableOnce();
        return;
    }
    secretsInStore.insert(key);
    secretEntries.insert(key, Entry::Stored);
    settingsDatabase->setValue(key, QString(QLatin1String("")));
    removeLegacySecret(key);
    secretsInOlderStore.remove(key);
}

QString ProgramOptions::legacySecret(const QString &key) const
{
    if (QFile::exists(configFilePath)) {
        const QSettings ini(configFilePath, QSettings::IniFormat);
        const QString found = CaseInsensitiveKeys(ini).find(key);
        if (!found.isEmpty())
            return ini.value(found).toString();
    }
    const std::unique_ptr<QSettings> native = Platform::nativeSettings();
    const QString found = CaseInsensitiveKeys(*native).find(key);
    return found.isEmpty() ? QString() : native->value(found).toString();
}

void ProgramOptions::removeLegacySecret(const QString &key)
{
    // Once the credential store holds a key, older stores lose their clear copy.
    if (QFile::exists(configFilePath) &&
        LegacyIniFile::removeKeys(configFilePath, {key}) == LegacyIniFile::Outcome::Failed)
        qCWarning(lcSettings) << "Cannot remove" << key << "from" << configFilePath;

    std::unique_ptr<QSettings> native = Platform::nativeSettings();
    const QString found = CaseInsensitiveKeys(*native).find(key);
    if (!found.isEmpty()) {
        native->remove(found);
        native->sync();
    }
}

void ProgramOptions::importLegacy(QSettings &store)
{
    const CaseInsensitiveKeys keys(store);
    const auto read = [&](const QString &key, const QVariant &current) {
        const QString found = keys.find(key);
        return found.isEmpty() ? current : store.value(found, current);
    };
#define POLLWICK_IMPORT(Type_, name, Name, def, flags) \
    if ((flags) & Legacy) { \
        const QString key = qstrcmp(#name, "dataFilePath") == 0 ? QStringLiteral("configuration/datafilepath") \
                                                                 : kPrefix + QStringLiteral(#name); \
        name = fromVariant<Type_>(read(key, QVariant::fromValue(name))); \
    }
    POLLWICK_SETTINGS(POLLWICK_IMPORT)
#undef POLLWICK_IMPORT

    for (const auto &[name, value] : {std::pair<const char *, const QString &>{"bingApiKey", bingApiKey},
                                      {"googleApiKey", googleApiKey},
                                      {"yahooApiKey", yahooApiKey}}) {
        if (!value.isEmpty())
            secretsInOlderStore.insert(kPrefix + QLatin1String(name));
    }
}

void ProgramOptions::importLegacyIniSettings()
{
    if (!QFile::exists(configFilePath))
        return;
    QSettings ini(configFilePath, QSettings::IniFormat);
    importLegacy(ini);
}

void ProgramOptions::importLegacyRegistrySettings()
{
    std::unique_ptr<QSettings> native = Platform::nativeSettings();
    importLegacy(*native);
}

QString ProgramOptions::getLanguageFile(bool fullPath) const
{
    if (!fullPath)
        return languageFile;
    return getLanguagesPath() + QLatin1Char('/') + languageFile;
}

QString ProgramOptions::getApplicationPath() const
{
    return applicationDir.absolutePath();
}

QString ProgramOptions::getLanguagesPath() const
{
    return Platform::languagesFolder();
}

QString ProgramOptions::getOptionsPath() const
{
    return fileFolderPath(configFilePath);
}

QString ProgramOptions::getToolsPath() const
{
    return getApplicationPath() + QStringLiteral("/tools");
}

void ProgramOptions::sendUpdateSignal()
{
    if (canSendUpdateSignal)
        emit optionsUpdated();
}

QVariant ProgramOptions::value(const QString &name) const
{
#define POLLWICK_VALUE(Type_, name_, Name, def, flags) \
    if (name == QLatin1String(#name_)) \
        return QVariant::fromValue(name_);
    POLLWICK_SETTINGS(POLLWICK_VALUE)
#undef POLLWICK_VALUE
    return QVariant();
}

QVariant ProgramOptions::defaultValue(const QString &name)
{
#define POLLWICK_DEFAULT_VALUE(Type_, name_, Name, def, flags) \
    if (name == QLatin1String(#name_)) \
        return QVariant::fromValue(Type_(def));
    POLLWICK_SETTINGS(POLLWICK_DEFAULT_VALUE)
#undef POLLWICK_DEFAULT_VALUE
    return QVariant();
}
