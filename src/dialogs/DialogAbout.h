#pragma once

#include <QDialog>

class Ui_DialogAbout;

// The about window: a pop-up that stays above other windows, with the program
// version, a copyright notice and a link to the maker's web site, and a
// licence panel that "Credits" shows and hides (height 372 with it, 225
// without). The link's address is the setting websiteUrl, never a translated
// text, and opens only when it is http or https. It writes nothing.
class DialogAbout final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAbout)

public:
    explicit DialogAbout(QWidget *parent = nullptr);
    ~DialogAbout() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonClose_clicked();
    void showCredits();
    void goToWebSite(const QString &link);

private:
    // The texts the form does not hold: the version and the link.
    void setTexts();

    Ui_DialogAbout *ui;
};
