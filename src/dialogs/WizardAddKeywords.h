#pragma once

#include <QStringList>
#include <QWizard>

class AddFinishedPage;
class ImportFromFilePage;
class ImportFromProfilePage;
class IntroPage;
class ManuallyInputPage;
class Ui_WizardAddKeywords;

// The five-page wizard through which keywords are added to one profile: the
// intro page picks a source (typed, a text file or another profile), the
// source page hands over its entries, and the finish page shows them less
// those the profile has. It reads the rank database and writes nothing.
//
// An entry is one keyword, or, from the file page with its extra-information
// box ticked, a whole line "keyword, extra information". Later repeats of an
// entry are dropped; an entry is left out when the profile has its trimmed
// text as a keyword.
class WizardAddKeywords final : public QWizard
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WizardAddKeywords)

public:
    enum PageId { Intro = 1, Manual = 2, File = 3, Profile = 4, Finished = 5 };

    explicit WizardAddKeywords(QWidget *parent = nullptr);
    ~WizardAddKeywords() override;

    // The profile the keywords are for; the title only shows it.
    void setProfileUrl(const QString &url) { m_profileUrl = url; }
    QString profileUrl() const { return m_profileUrl; }

    QStringList keywordsList() const { return m_keywordsList; }
    // Each entry cut before its first comma and trimmed.
    QStringList keywordsWithoutExtraInfo() const;
    bool isUpdateImmediately() const { return m_updateImmediately; }
    // True only when the accepted entries came from the file page with its
    // extra-information box ticked: typed keywords may hold commas of their own.
    bool isImportExtraInfo() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void setKeywordsList(const QStringList &entries);
    void setIsUpdateImmediately(bool update);
    void setIsImportExtraInfo(bool import);

private:
    void fitSubTitle();

    Ui_WizardAddKeywords *ui;
    IntroPage *m_intro;
    ManuallyInputPage *m_manual;
    ImportFromFilePage *m_file;
    ImportFromProfilePage *m_profile;
    AddFinishedPage *m_finished;
    QString m_profileUrl;
    QStringList m_keywordsList;
    bool m_importExtraInfo = false;
    bool m_updateImmediately = true;
    // The page whose entries the list holds.
    int m_source = 0;
};
