#pragma once

#include "ui_dialogoptions.h"

#include <QDialog>
#include <QList>

class ProgramOptions;
class QPushButton;
class QTextCodec;
class QTreeWidgetItem;

// The options window: seven pages (0 General, 1 Automatic, 2 Schedule,
// 3 API Key, 4 Report, 5 Updates, 6 Advanced) chosen in the tree on its left.
//
// It edits the options object in memory only; the caller saves it after OK.
// The controls are filled from the options when the window is built and
// written back by OK in one pass; Cancel leaves the options as they were,
// except the eleven report captions, which their buttons change at once. OK
// also writes or removes the start-with-the-system entry after its check box,
// every time. A combo box whose stored value matched no item shows no item,
// and OK then keeps that stored value rather than storing a position or text
// that means nothing. The search-API keys are masked while not edited; the
// options object keeps them in the credential store, never in the settings
// table. Web links open only http and https addresses, from settings.
class DialogOptions final : public QDialog, private Ui::DialogOptions
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogOptions)

public:
    // pageIndex 0 to 6 opens on that page; -1 keeps the form's page (API Key)
    // with no item of the tree current.
    DialogOptions(ProgramOptions *options, int pageIndex, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogOptions() override;

    // The page shown at the end of construction, and after OK the page shown
    // when OK was pressed.
    int getCurrentPageIndex() const { return pageIndex; }

private slots:
    void on_pushButtonBasicK_clicked();
    void on_pushButtonBasicIT100_clicked();
    void on_pushButtonBasicNI100_clicked();
    void on_pushButtonBasicIT10_clicked();
    void on_pushButtonBasicIT30_clicked();
    void on_pushButtonBasicSE_clicked();
    void on_pushButtonBasicKPO_clicked();
    void on_pushButtonEmail_clicked();
    void on_pushButtonTel_clicked();
    void on_pushButtonAddress_clicked();
    void on_pushButtonBasicKPRF_clicked();
    void on_comboBoxDateFormat_currentIndexChanged(int index);
    void on_toolButtonChooseCompanyLogo_clicked();
    void on_commandLinkButtonGetBingApiKey_clicked();
    void on_commandLinkButtonCreateGoogleApiKey_clicked();
    void on_commandLinkButtonCreateYahooAccount_clicked();
    void on_toolButtonExportLocation_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void menuCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void showSortByCustomizedMsg(int index);

private:
    using CaptionSetter = void (ProgramOptions::*)(const QString &);

    void initMenu();
    void fillReportEncodings();
    // The text the user enters, trimmed; the current text when cancelled.
    QString askNewValue(const QString &current);
    void changeCaption(QPushButton *button, CaptionSetter setter);
    void showCaptions();
    void loadOptions();
    void saveOptions();
    // The next scheduled time to store for the time edited.
    QString nextScheduleTime(int periodDays) const;

    QList<QTextCodec *> reportCodecs;
    ProgramOptions *options;
    int pageIndex;
};
