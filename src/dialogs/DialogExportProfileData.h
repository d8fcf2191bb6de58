#pragma once

#include "PeriodPresets.h"

#include <QDate>
#include <QDialog>

class Ui_DialogExportProfileData;

// "Export Profile": one profile (optionally limited to a date window) or all
// profiles written as a profile data (".pd") file into a chosen folder.
class DialogExportProfileData final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogExportProfileData)

public:
    explicit DialogExportProfileData(QWidget *parent = nullptr);
    ~DialogExportProfileData() override;

    // Writes the file the fields describe; false, after a message box, when
    // it cannot be created or written.
    bool exportProfileData();
    // The path of the file the fields describe.
    QString exportFilePath() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_toolButtonChooseExportFolder_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonOk_clicked();
    void slotSwitchSetDataRange(bool allProfiles);

private:
    Ui_DialogExportProfileData *ui;
    PeriodPresets m_presets;
};
