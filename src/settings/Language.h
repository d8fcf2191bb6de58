/*
 * A plain string record that neither reads nor checks anything itself: LanguageManager fills it
 * through the setters from an INI description, and a field that the description lacks stays empty.
 */
#pragma once

#include <QObject>
#include <QString>

// One language pack: the fields of its ".language" description file.
class Language : public QObject
{
    Q_OBJECT

public:
    Language() = default;

    QString getFileName() const { return fileName; }
    void setFileName(const QString &v) { fileName = v; }
    QString getFile() const { return file; }
    void setFile(const QString &v) { file = v; }
    QString getId() const { return id; }
    void setId(const QString &v) { id = v; }
    QString getVersion() const { return version; }
    void setVersion(const QString &v) { version = v; }
    QString getAuthor() const { return author; }
    void setAuthor(const QString &v) { author = v; }
    QString getContact() const { return contact; }
    void setContact(const QString &v) { contact = v; }
    QString getDescription() const { return description; }
    void setDescription(const QString &v) { description = v; }

    // The code between "Plemo_" and ".qm" of the translation file name.
    QString getLanguageCode() const;

private:
    // Name of the description file itself, without its folder.
    QString fileName;
    // Translation file named inside the description, stored as read; with "Plemo_de.qm" here,
    // getLanguageCode gives "de".
    QString file;
    QString id;
    QString version;
    QString author;
    QString contact;
    QString description;
};
