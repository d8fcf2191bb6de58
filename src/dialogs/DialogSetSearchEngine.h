#pragma once

#include <QDialog>
#include <QStringList>

class EngineSelector;
class Ui_DialogSetSearchEngine;

// Chooses the catalogue entries of one profile or keyword group and a chart
// colour per chosen entry. It writes nothing: its caller reads the getters
// after acceptance.
//
// The engine-selection block (picker variant) holds the choice in its check
// marks; the selected list beside the tree carries a "Color" column whose
// cells stay with their entry when the list is rebuilt, so a click in the tree
// or a filter choice never drops colours handed in or set so far.
//
// Colour text, in and out: "entry:#rrggbb" pairs joined by "," (lower-case
// digits, rows without a colour left out). Reading it, empty parts are
// dropped, a key naming no selected row is ignored, a colour that is no colour
// name leaves the row without colour, and a later pair for one key wins.
//
// OK refuses an empty choice and asks before "apply to all profiles"; only OK
// accepts. In group mode the colour controls and both apply-to-all boxes are
// hidden and read as unset, as the group command uses neither.
class DialogSetSearchEngine final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSetSearchEngine)

public:
    explicit DialogSetSearchEngine(QWidget *parent = nullptr);
    ~DialogSetSearchEngine() override;

    // Rich text. The names (a profile's address, a group's name) fill its %1,
    // %2, ... as typed and are shortened to the line's width, whole in its
    // tool tip; without names, names in the text must be escaped by the caller.
    void setInfoText(const QString &text, const QStringList &names = {});
    // Builds the tree with the leaves of these entries checked (exact); entries
    // the catalogue lacks are dropped.
    void setSelectedEngines(const QStringList &engines);
    // Call after setSelectedEngines: it colours the rows present.
    void setEngineColors(const QString &colors);
    void setGroupMode(bool group);

    QStringList getCheckedEngines() const;
    QString getEngineColors() const;
    bool isApplyToAllProfiles() const;
    bool isApplyColorToAll() const;

    EngineSelector *engineSelector() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonSetColor_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void scanCheckedEngines();

private:
    void setListHeader();

    Ui_DialogSetSearchEngine *ui;
    QStringList m_selectedEngines;
    bool m_groupMode = false;
};
