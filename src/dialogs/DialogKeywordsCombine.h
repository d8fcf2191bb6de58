#pragma once

#include <QDialog>
#include <QStringList>

class Ui_DialogKeywordsCombine;

// Joins every line of a first word list with every line of a second one
// (group 1 varying slowest, one blank between), lets the user edit the result
// and asks for the profile to add it to. It writes nothing.
//
// Lines are taken as typed: not trimmed, repeats kept, empty ones skipped.
// The results are set only when the user has chosen one of the offered
// profiles and confirmed; Close, a cancelled choice or No leave them empty.
class DialogKeywordsCombine final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogKeywordsCombine)

public:
    explicit DialogKeywordsCombine(QWidget *parent = nullptr);
    ~DialogKeywordsCombine() override;

    void setProfileList(const QStringList &urls) { m_profiles = urls; }
    // The lines of the result box when the profile was confirmed.
    QStringList keywords() const { return m_keywords; }
    // The URL of the chosen profile.
    QString profileName() const { return m_profileName; }

    // Every combination of the two groups' lines, one per line.
    static QString combine(const QString &group1, const QString &group2);

private slots:
    void on_pushButtonCombine_clicked();
    void on_pushButtonClearAll_clicked();
    void on_pushButtonAddToProfile_clicked();

private:
    Ui_DialogKeywordsCombine *ui;
    QStringList m_profiles;
    QStringList m_keywords;
    QString m_profileName;
};
