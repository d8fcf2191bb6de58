#pragma once

#include <QDialog>
#include <QStringList>

class Ui_DialogDuplicateProfile;

// Collects what duplicating a profile needs: the source profile (every stored
// profile is offered, in the list order), the source's keywords to carry over
// (each listed with a tick box, all ticked whenever a source is chosen) and the
// new profiles' URLs, one per line. It writes nothing.
//
// OK refuses an empty URL box ("Empty Profiles URL", checked first, as typed)
// and no ticked keyword ("Empty Keywords"); otherwise it accepts with the
// results below prepared. The URLs are neither trimmed nor checked here: the
// duplication itself skips empty ones and those that are profiles already.
class DialogDuplicateProfile final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogDuplicateProfile)

public:
    explicit DialogDuplicateProfile(QWidget *parent = nullptr);
    ~DialogDuplicateProfile() override;

    // Every line of the URL box, empty ones kept, repeats dropped.
    QStringList profileUrls() const { return m_profileUrls; }
    // The ticked keywords in list order, repeats dropped.
    QStringList keywords() const { return m_keywords; }
    // The source's catalogue entries, read now; empty without a source.
    QStringList sourceEngines() const;
    // The source profile's URL; empty when there is no profile.
    QString sourceProfile() const;

private slots:
    void on_pushButtonUnselectAll_clicked();
    void on_pushButtonSelectAll_clicked();
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void slotProfileChanged(const QString &url);

private:
    void tickAll(Qt::CheckState state);

    Ui_DialogDuplicateProfile *ui;
    QStringList m_profileUrls;
    QStringList m_keywords;
};
