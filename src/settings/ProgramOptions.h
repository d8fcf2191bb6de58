#pragma once

#include "ProgramOptionsTable.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class QSettings;

namespace Core {
class SettingsDatabase;
}

// The process-wide options: one typed field per setting, with a getter and a
// setter named after it (see ProgramOptionsTable.h). Created, loaded, saved,
// changed and read on the GUI thread; a rank run's checks read the copy their
// run took when it started (CheckOptions), never this object.
class ProgramOptions : public QObject
{
    Q_OBJECT

public:
    enum SettingFlag { Legacy = 0x1, Secret = 0x2, Computed = 0x4, Supplied = 0x8 };

    enum class Type { Bool, Int, Date, Text };

    // One row of the settings table, for code that walks every setting.
    struct SettingInfo
    {
        const char *name;
        Type type;
        int flags;
    };
    static const QList<SettingInfo> &settings();

    static ProgramOptions *instance();
    static void destroyInstance();

    explicit ProgramOptions(const QString &optionsFolder);
    ~ProgramOptions() override;

    void setDefault();
    void load();
    // Writes every setting; false when something could not be written (the
    // reason is logged and the values stay in memory).
    bool save();

    void importLegacyIniSettings();
    void importLegacyRegistrySettings();

    // With true: the languages folder, "/" and the pack file; with false the
    // setting unchanged, as getLanguageFile() gives it.
    QString getLanguageFile(bool fullPath) const;
    QString getApplicationPath() const;
    QString getLanguagesPath() const;
    QString getOptionsPath() const;
    QString getToolsPath() const;
    QString getConfigFilePath() const { return configFilePath; }

    // The default rank database path, also where a missing data file resets to.
    static QString defaultDataFilePath();

    void setCanSendUpdateSignal(bool flag) { canSendUpdateSignal = flag; }
    void sendUpdateSignal();

    // The value of a setting by name, as a variant of its type (tests, tools).
    QVariant value(const QString &name) const;
    // A setting's default as the settings table gives it (before the computed
    // defaults of setDefault), by name; invalid for an unknown name.
    static QVariant defaultValue(const QString &name);

    Core::SettingsDatabase *getSettingsDatabase() const { return settingsDatabase; }

    // The settings row that says whether the credential store holds an entry
    // for a search-API key ("configuration/googleApiKey" gives
    // "configuration/googleApiKeyStored"): true or false once known, no row
    // while unknown (settings written before the row existed).
    static QString storedFlagKey(const QString &key);

#define POLLWICK_ACCESSORS(Type_, name, Name, def, flags)                                                              \
    Type_ get##Name() const                                                                                            \
    {                                                                                                                  \
        return name;                                                                                                   \
    }                                                                                                                  \
    void set##Name(const Type_ &v)                                                                                     \
    {                                                                                                                  \
        name = v;                                                                                                      \
    }
    POLLWICK_SETTINGS(POLLWICK_ACCESSORS)
#undef POLLWICK_ACCESSORS

signals:
    void optionsLoadBefore();
    void optionsLoadAfter();
    void optionsSaveBefore();
    void optionsSaveAfter();
    void optionsUpdated();

private:
    // What is known of a key's entry in the credential store.
    enum class Entry { Unknown, Stored, Absent };

    void loadSecret(const char *name, QString &field);
    void importLegacy(QSettings &store);
    void storeSecret(const QString &name, const QString &value);
    void removeLegacySecret(const QString &key);
    // A key's clear value in an older settings store, or empty.
    QString legacySecret(const QString &key) const;

    Core::SettingsDatabase *settingsDatabase = nullptr;
    QDir applicationDir;
    QString configFilePath;
    bool canSendUpdateSignal = true;
    // Credential-store entries whose value this object holds (read or written
    // this session), so clearing a key removes them.
    QSet<QString> secretsInStore;
    // Per key; only known states are written back, at each save.
    QHash<QString, Entry> secretEntries;
    // Keys whose value this load took from an older settings store.
    QSet<QString> secretsInOlderStore;

#define POLLWICK_FIELD(Type_, name, Name, def, flags) Type_ name{};
    POLLWICK_SETTINGS(POLLWICK_FIELD)
#undef POLLWICK_FIELD
};
