#pragma once

#include <QDialog>
#include <QStringList>

class KeywordProject;
class Ui_DialogRemoveKeywordByRankRange;

// Lists the keywords of one profile that do badly on at least one of the
// entries they are checked on, for the main window to remove; it removes and
// writes nothing. With the threshold t from the spin box, a result qualifies
// when its newest rank is 0 (not found, or never checked) or, for t below 100,
// greater than t; 100 thus means "not found" alone. A failed check (-1)
// never qualifies. Each keyword is listed once, in the profile's order.
//
// A profile without keywords leaves the list as it was (empty at first).
class DialogRemoveKeywordByRankRange final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogRemoveKeywordByRankRange)

public:
    explicit DialogRemoveKeywordByRankRange(QWidget *parent = nullptr);
    ~DialogRemoveKeywordByRankRange() override;

    // The profile to read (not owned); lists its keywords at once.
    void setProfile(KeywordProject *profile);
    QStringList keywordsToRemove() const { return m_keywordsToRemove; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void refreshKeywords(int threshold);

private:
    Ui_DialogRemoveKeywordByRankRange *ui;
    KeywordProject *m_ownProfile;
    KeywordProject *m_profile;
    QStringList m_keywordsToRemove;
};
