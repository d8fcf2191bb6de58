#pragma once

#include <QDialog>
#include <QStringList>

class Ui_DialogAddToMultipleProfiles;

// Collects keywords (one per line, prefilled with the keywords of a source
// profile chosen in the combo box) and the profiles they are to be added to
// (every stored profile listed with a tick box, all ticked at first). It
// writes nothing.
//
// OK refuses a keyword box that is empty after trimming ("Keywords are
// Empty", checked first) and no ticked profile ("Profiles are Empty");
// otherwise it accepts with the results below. The keywords are passed as
// typed, neither trimmed nor freed of repeats: the adding itself trims them,
// skips blank ones and adds each to a profile only once.
class DialogAddToMultipleProfiles final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAddToMultipleProfiles)

public:
    explicit DialogAddToMultipleProfiles(QWidget *parent = nullptr);
    ~DialogAddToMultipleProfiles() override;

    // The non-empty lines of the keyword box, as OK found them.
    QStringList keywords() const { return m_keywords; }
    // The ticked profiles' URLs in list order, as OK found them.
    QStringList profiles() const { return m_profiles; }

private slots:
    void on_pushButtonSelectAll_clicked();
    void on_pushButtonUnselectAll_clicked();
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void profileSelectionChanged(const QString &url);

private:
    void tickAll(Qt::CheckState state);

    Ui_DialogAddToMultipleProfiles *ui;
    QStringList m_profiles;
    QStringList m_keywords;
};
