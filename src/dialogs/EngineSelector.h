#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class Ui_EngineSelector;

// The engine-selection block of the new-profile dialog, the search-engine
// picker and the profile list import: the catalogue as a checkable tree
// grouped by engine (one leaf per entry, its entry in column 0's user data),
// the list of checked entries beside it, an engine filter and an area filter
// that check leaves in bulk, and a text filter that only hides leaves.
//
// The check marks are the one record of the choice: the selected list is
// rebuilt from them after every change, in tree (catalogue) order, headed
// "%1 Search Engines Selected", and checkedEngines() reads them; hidden leaves
// count everywhere. A filter's bulk change blocks the tree's item signals and
// rebuilds the list once. "All" and "None" are the first two entries of both
// filter lists and are known by their place, whatever their translation.
//
// The variants differ only in these switches:
// - NewProfile: a filter acts when its current entry changes, so choosing the
//   current one again does nothing; the tree is built unchecked and the list
//   keeps the form's header "Selected Search Engines" until its first rebuild.
// - Picker (also the profile list import): a filter acts on every choice, the
//   current entry included; building the tree checks the entries handed in and
//   lists them at once; the list's context menu offers "Remove", which
//   unchecks the entry of the list's current row.
// The host places its own widgets under the tree or the list through
// treeColumn() and selectedColumn(). Cells of the list's further columns stay
// with their entry across rebuilds.
class EngineSelector final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EngineSelector)

public:
    enum class Variant { NewProfile, Picker };

    explicit EngineSelector(QWidget *parent = nullptr);
    ~EngineSelector() override;

    // Also names the two trees as that variant's form does.
    void setVariant(Variant variant);
    Variant variant() const { return m_variant; }

    // Empties the tree and fills it from the catalogue; the leaves whose entry
    // is in `checked` (exact, case-sensitive) start checked. Every item ends
    // expanded and every leaf shown.
    void buildTree(const QStringList &checked = QStringList());
    // The entries of every checked leaf, in catalogue order.
    QStringList checkedEngines() const;

    QTreeWidget *engineTree() const;
    QTreeWidget *selectedList() const;
    QComboBox *engineFilter() const;
    QComboBox *areaFilter() const;
    QVBoxLayout *treeColumn() const;
    QVBoxLayout *selectedColumn() const;

    // The column-0 text of the leaf of an entry: the engine's host for its
    // country, then the country in parentheses ("google.co.uk (United Kingdom)").
    static QString leafText(const QString &entry);

public slots:
    // Rebuilds the selected list and its header from the check marks.
    void scanCheckedEngines();
    // Unchecks the leaf of the entry in the list's current row.
    void removeSeFromRightList();

signals:
    // The selected list was rebuilt.
    void selectionChanged();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_comboBoxEngineFilter_currentTextChanged(const QString &text);
    void on_comboBoxEngineFilter_textActivated(const QString &text);
    void on_comboBoxAreaFilter_currentTextChanged(const QString &text);
    void on_comboBoxAreaFilter_textActivated(const QString &text);
    void on_lineEditFilter_textChanged(const QString &text);
    void on_toolButtonCollapseAll_clicked();
    void on_toolButtonUncollapseAll_clicked();
    void on_treeWidgetSettingEngines_customContextMenuRequested(const QPoint &point);

private:
    void fillFilterCombos();
    void setAllNoneTexts();
    // The filter's chosen entry at `index`: check every leaf, none, or those
    // of the engine or country named `text`.
    void applyFilter(int index, const QString &text, bool byCountry);
    QList<QTreeWidgetItem *> leaves() const;

    Ui_EngineSelector *ui;
    Variant m_variant = Variant::NewProfile;
    // What the list shows, to skip a rebuild that would change nothing.
    QStringList m_listed;
    bool m_scanned = false;
};
