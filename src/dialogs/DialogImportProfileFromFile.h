#pragma once

#include "model/ProfileListFile.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class EngineSelector;
class Ui_DialogImportProfileFromFile;

// The profile list import: shows the profiles (URL and keywords) read from a
// CSV or text file and lets the user choose the catalogue entries on which
// every imported keyword is tracked. It writes nothing; its caller creates
// the profiles after an accepted end.
//
// OK accepts first and then checks, in order and each one whatever the
// others found: a list without profiles, profiles the database holds already
// (all named in one box) and an empty choice of entries. A failed check turns
// the result to Rejected, so the caller imports nothing.
class DialogImportProfileFromFile final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogImportProfileFromFile)

public:
    explicit DialogImportProfileFromFile(QWidget *parent = nullptr);
    ~DialogImportProfileFromFile() override;

    // Parses the decoded file text into the profile list; call once.
    void setFileContent(const QString &text);
    // URL and keywords per profile, in file order.
    QList<ProfileListFile::Entry> profiles() const;
    // The chosen catalogue entries, in catalogue order.
    QStringList selectedEngines() const;

    EngineSelector *engineSelector() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void showKeywordsForProfile();
    void on_buttonBox_accepted();

private:
    Ui_DialogImportProfileFromFile *ui;
    QList<ProfileListFile::Entry> m_profiles;
};
