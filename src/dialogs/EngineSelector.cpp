/*
 * Turns the catalogue's entries into a checkable tree and mirrors the checked leaves in a second
 * list. Clicks, bulk filters and the list's "Remove" all change check marks first;
 * scanCheckedEngines then compares the marks with the entries last listed, rebuilds the list if
 * they differ and emits selectionChanged. The variant decides which combo box signal triggers a
 * filter and whether building the tree also fills the list, so it has to be set before buildTree
 * is called.
 */
#include "EngineSelector.h"

#include "catalogue/CatalogueLookups.h"
#include "catalogue/EngineCatalogue.h"
#include "settings/GuiUtilities.h"
#include "ui_engineselector.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The top items, in this order; their names are not translated.
const char *const kEngines[] = {"Google", "Yahoo", "Bing", "Ask", "AOL"};
const QLatin1String kBingDomain("bing.com");

// These places hold because fillFilterCombos adds two items before any name; an index above
// kNoneIndex therefore stands for an engine or a country.
constexpr int kAllIndex = 0;
constexpr int kNoneIndex = 1;

// Engine, country, language (empty parts skipped).
QStringList partsOf(const QString &entry)
{
    // "Google_United Kingdom_English" gives three parts. Since empty parts are skipped,
    // "Google__English" gives two and is too short to become a leaf.
    return entry.split(QLatin1Char('_'), Qt::SkipEmptyParts);
}

} // namespace

EngineSelector::EngineSelector(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_EngineSelector)
{
    // The generated setup also connects the on_... slots by object name, so it has to run while
    // the widgets still carry the names those slots use; renaming the trees later in setVariant
    // leaves these connections in place.
    ui->setupUi(this);
    ui->treeWidgetEngineList->header()->setDefaultAlignment(Qt::AlignCenter);
    ui->treeWidgetSettingEngines->header()->setDefaultAlignment(Qt::AlignCenter);
    fillFilterCombos();

    // A press or click changes no mark: the rebuild then finds nothing new.
    QTreeWidget *tree = ui->treeWidgetEngineList;
    connect(tree, &QTreeWidget::itemPressed, this, &EngineSelector::scanCheckedEngines);
    connect(tree, &QTreeWidget::itemClicked, this, &EngineSelector::scanCheckedEngines);
    connect(tree, &QTreeWidget::itemChanged, this, &EngineSelector::scanCheckedEngines);
}

EngineSelector::~EngineSelector()
{
    delete ui;
}

void EngineSelector::setVariant(Variant variant)
{
    m_variant = variant;
    const bool newProfile = variant == Variant::NewProfile;
    ui->treeWidgetEngineList->setObjectName(newProfile ? QStringLiteral("treeWidgetSearchEngine")
                                                       : QStringLiteral("treeWidgetEngineList"));
    ui->treeWidgetSettingEngines->setObjectName(newProfile ? QStringLiteral("treeWidget")
                                                           : QStringLiteral("treeWidgetSettingEngines"));
    // Only the custom policy makes the list emit customContextMenuRequested, so a new-profile list
    // never opens the "Remove" menu.
    ui->treeWidgetSettingEngines->setContextMenuPolicy(newProfile ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
}

QTreeWidget *EngineSelector::engineTree() const
{
    return ui->treeWidgetEngineList;
}

QTreeWidget *EngineSelector::selectedList() const
{
    return ui->treeWidgetSettingEngines;
}

QComboBox *EngineSelector::engineFilter() const
{
    return ui->comboBoxEngineFilter;
}

QComboBox *EngineSelector::areaFilter() const
{
    return ui->comboBoxAreaFilter;
}

QVBoxLayout *EngineSelector::treeColumn() const
{
    return ui->verticalLayoutTreeColumn;
}

QVBoxLayout *EngineSelector::selectedColumn() const
{
    return ui->verticalLayoutSelectedColumn;
}

QString EngineSelector::leafText(const QString &entry)
{
    const QStringList parts = partsOf(entry);
    // An entry without engine, country and language gives an empty text; buildTree skips such
    // entries as well.
    if (parts.size() < 3)
        return QString();
    const QString &engine = parts.at(0);
    const QString &country = parts.at(1);
    QString host;
    // Yahoo's host depends on the language as well as the country, while Bing puts the region code
    // in front of its domain. For the others the engine name leads: with the suffix "co.uk",
    // "Ask_United Kingdom_English" becomes "ask.co.uk (United Kingdom)".
    if (engine == QLatin1String("Yahoo"))
        host = yahooHostForCountry(country, parts.last());
    else if (engine == QLatin1String("Bing"))
        host = regionCodeForCountry(country) + QLatin1Char('.') + kBingDomain;
    else
        // Ask and AOL take Google's suffix for the country, as the lists
        // always showed them.
        host = engine.toLower() + QLatin1Char('.') + googleDomainForCountry(country);
    return host + QLatin1String(" (") + country + QLatin1Char(')');
}

void EngineSelector::fillFilterCombos()
{
    QComboBox *engines = ui->comboBoxEngineFilter;
    QComboBox *areas = ui->comboBoxAreaFilter;
    // Filling makes "All" current; with no leaf yet that changes nothing.
    const QSignalBlocker engineBlocker(engines);
    const QSignalBlocker areaBlocker(areas);
    areas->clear();
    engines->clear();
    // Blank items reserve the first two places in both boxes; setAllNoneTexts gives them their
    // translated texts, here and again after a language change.
    engines->addItem(QString());
    areas->addItem(QString());
    engines->addItem(QString());
    areas->addItem(QString());
    setAllNoneTexts();

    QStringList countries;
    QSet<QString> seen;
    for (const QString &entry : searchEngineList()) {
        const QStringList parts = partsOf(entry);
        if (parts.size() < 2)
            continue;
        // Engines keep the order of their first appearance in the catalogue. The match is exact
        // because applyFilter later compares this text with the tree's top items by equality.
        if (engines->findText(parts.at(0), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            engines->addItem(engineIcon(parts.at(0)), parts.at(0));
        if (!seen.contains(parts.at(1))) {
            seen.insert(parts.at(1));
            countries.append(parts.at(1));
        }
    }
    // By character code, so "USA" comes before "Uganda".
    std::sort(countries.begin(), countries.end());
    for (const QString &country : std::as_const(countries))
        areas->addItem(countryFlagIcon(country), country);
    engines->setCurrentIndex(kAllIndex);
    areas->setCurrentIndex(kAllIndex);
}

void EngineSelector::setAllNoneTexts()
{
    for (QComboBox *combo : {ui->comboBoxEngineFilter, ui->comboBoxAreaFilter}) {
        // A new text for the current entry is no choice of the user's.
        const QSignalBlocker blocker(combo);
        combo->setItemText(kAllIndex, tr("All"));
        combo->setItemText(kNoneIndex, tr("None"));
    }
}

void EngineSelector::buildTree(const QStringList &checked)
{
    QTreeWidget *tree = ui->treeWidgetEngineList;
    {
        // Setting texts and check marks would emit itemChanged for each leaf and rebuild the
        // selected list every time; the list is brought up to date once, after this block.
        const QSignalBlocker blocker(tree);
        tree->clear();
        QHash<QString, QTreeWidgetItem *> tops;
        for (const char *name : kEngines) {
            const QString engine = QLatin1String(name);
            auto *top = new QTreeWidgetItem(tree, QStringList{engine});
            top->setIcon(0, engineIcon(engine));
            tops.insert(engine, top);
        }
        tree->setHeaderLabels({tr("Search Engine"), tr("Language")});
        tree->header()->setDefaultAlignment(Qt::AlignCenter);
        tree->setAlternatingRowColors(true);

        const QSet<QString> wanted(checked.cbegin(), checked.cend());
        QHash<QString, QIcon> flags;
        for (const QString &entry : searchEngineList()) {
            const QStringList parts = partsOf(entry);
            // An entry whose engine is not among kEngines finds no top item and is left out of the
            // tree, though the filter boxes may still name it.
            QTreeWidgetItem *top = parts.size() >= 3 ? tops.value(parts.at(0)) : nullptr;
            if (!top)
                continue;
            // Many entries share a country, so each flag icon is fetched once per build and
            // reused.
            auto flag = flags.find(parts.at(1));
            if (flag == flags.end())
                flag = flags.insert(parts.at(1), countryFlagIcon(parts.at(1)));
            auto *leaf = new QTreeWidgetItem(top);
            leaf->setText(0, leafText(entry));
            leaf->setIcon(0, *flag);
            // The whole entry is kept here because the visible texts do not contain it; the scans,
            // the country filter and the removal all read it back from this role.
            leaf->setData(0, Qt::UserRole, entry);
            leaf->setText(1, parts.last());
            leaf->setTextAlignment(1, Qt::AlignCenter);
            leaf->setCheckState(0, wanted.contains(entry) ? Qt::Checked : Qt::Unchecked);
        }
        tree->expandAll();
        tree->setColumnWidth(0, 330);
    }
    // A new-profile tree starts its list later, on the first press, click or filter choice, so the
    // form's own header stays until then.
    if (m_variant == Variant::Picker)
        scanCheckedEngines();
}

QList<QTreeWidgetItem *> EngineSelector::leaves() const
{
    // The pointers belong to the tree and are valid only until buildTree clears it. Leaves hidden
    // by the text filter are included.
    QList<QTreeWidgetItem *> found;
    const QTreeWidget *tree = ui->treeWidgetEngineList;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = tree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            found.append(top->child(j));
    }
    return found;
}

QStringList EngineSelector::checkedEngines() const
{
    QStringList entries;
    for (const QTreeWidgetItem *leaf : leaves()) {
        if (leaf->checkState(0) == Qt::Checked)
            entries.append(leaf->data(0, Qt::UserRole).toString());
    }
    return entries;
}

void EngineSelector::scanCheckedEngines()
{
    QTreeWidget *list = ui->treeWidgetSettingEngines;
    QList<QTreeWidgetItem *> checkedLeaves;
    QStringList entries;
    for (QTreeWidgetItem *leaf : leaves()) {
        if (leaf->checkState(0) == Qt::Checked) {
            checkedLeaves.append(leaf);
            entries.append(leaf->data(0, Qt::UserRole).toString());
        }
    }
    // Equal entries end the scan, so the press, change and click signals of one mouse action
    // rebuild the list at most once. While m_scanned is false the rebuild runs even for an
    // unchanged or empty choice, which puts the count in the header.
    if (m_scanned && entries == m_listed)
        return;

    // What the host keeps in further columns stays with its entry.
    QHash<QString, QList<QMap<int, QVariant>>> kept;
    const int columns = list->columnCount();
    if (columns > 1) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            QList<QMap<int, QVariant>> cells;
            for (int column = 1; column < columns; ++column)
                cells.append(list->model()->itemData(list->model()->index(row, column)));
            // Cells are stored under the entry in column 0, not under the row number: if the first
            // of two rows is unchecked, the second moves up to row 0 and still finds its own
            // cells.
            kept.insert(item->text(0), cells);
        }
    }

    // Everything needed from the old rows has to be copied before this, as clearing deletes them.
    list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(checkedLeaves.size());
    for (const QTreeWidgetItem *leaf : std::as_const(checkedLeaves)) {
        auto *row = new QTreeWidgetItem(QStringList{leaf->data(0, Qt::UserRole).toString()});
        row->setIcon(0, leaf->icon(0));
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    if (!kept.isEmpty()) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const auto cells = kept.constFind(list->topLevelItem(row)->text(0));
            if (cells == kept.constEnd())
                continue;
            // Column 0 was not stored, so column 1 is at position 0 of the saved cells.
            for (int column = 1; column < columns; ++column)
                list->model()->setItemData(list->model()->index(row, column), cells->at(column - 1));
        }
    }
    list->headerItem()->setText(0, tr("%1 Search Engines Selected").arg(rows.size()));
    // Recorded before the signal goes out, so a receiver that scans again finds nothing new and
    // returns at once.
    m_listed = entries;
    m_scanned = true;
    emit selectionChanged();
}

void EngineSelector::applyFilter(int index, const QString &text, bool byCountry)
{
    const QList<QTreeWidgetItem *> all = leaves();
    // An index below zero means that the box has no current entry; the marks then stay as they
    // are.
    if (all.isEmpty() || index < 0)
        return;
    {
        const QSignalBlocker blocker(ui->treeWidgetEngineList);
        for (QTreeWidgetItem *leaf : all) {
            // Each leaf is set anew, so a filter replaces the earlier choice and the two boxes do
            // not combine: "Google" followed by "Canada" leaves the Canadian entries of every
            // engine checked. Index 0 checks all leaves, and index 1 leaves this value false for
            // all.
            bool on = index == kAllIndex;
            if (index > kNoneIndex) {
                on = byCountry ? partsOf(leaf->data(0, Qt::UserRole).toString()).value(1) == text
                               : leaf->parent()->text(0) == text;
            }
            leaf->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
    }
    scanCheckedEngines();
}

void EngineSelector::on_comboBoxEngineFilter_currentTextChanged(const QString &text)
{
    // This signal also comes when code changes the current entry, whereas textActivated below
    // comes only from the user's choice.
    if (m_variant == Variant::NewProfile)
        applyFilter(ui->comboBoxEngineFilter->currentIndex(), text, false);
}

void EngineSelector::on_comboBoxEngineFilter_textActivated(const QString &text)
{
    if (m_variant == Variant::Picker)
        applyFilter(ui->comboBoxEngineFilter->currentIndex(), text, false);
}

void EngineSelector::on_comboBoxAreaFilter_currentTextChanged(const QString &text)
{
    if (m_variant == Variant::NewProfile)
        applyFilter(ui->comboBoxAreaFilter->currentIndex(), text, true);
}

void EngineSelector::on_comboBoxAreaFilter_textActivated(const QString &text)
{
    if (m_variant == Variant::Picker)
        applyFilter(ui->comboBoxAreaFilter->currentIndex(), text, true);
}

void EngineSelector::on_lineEditFilter_textChanged(const QString &text)
{
    for (QTreeWidgetItem *leaf : leaves()) {
        // Host, country and language are all searched, as column 0 holds the first two. Hiding a
        // leaf leaves its check mark alone, and an empty text shows every leaf again.
        leaf->setHidden(!text.isEmpty() && !leaf->text(0).contains(text, Qt::CaseInsensitive) &&
                        !leaf->text(1).contains(text, Qt::CaseInsensitive));
    }
}

void EngineSelector::on_toolButtonCollapseAll_clicked()
{
    ui->treeWidgetEngineList->collapseAll();
}

void EngineSelector::on_toolButtonUncollapseAll_clicked()
{
    ui->treeWidgetEngineList->expandAll();
}

void EngineSelector::on_treeWidgetSettingEngines_customContextMenuRequested(const QPoint &point)
{
    Q_UNUSED(point)
    QTreeWidget *list = ui->treeWidgetSettingEngines;
    // The menu acts on the current row and not on the row under the pointer, so without a current
    // row there is nothing to offer.
    if (list->topLevelItemCount() == 0 || !list->currentItem())
        return;
    QMenu menu(this);
    QAction *remove = menu.addAction(tr("Remove"));
    connect(remove, &QAction::triggered, this, &EngineSelector::removeSeFromRightList);
    execMenu(&menu, QCursor::pos());
}

void EngineSelector::removeSeFromRightList()
{
    const QTreeWidgetItem *current = ui->treeWidgetSettingEngines->currentItem();
    if (!current)
        return;
    // Copied before the loop because unchecking the leaf emits itemChanged, which rebuilds the
    // list and deletes the row that current points to. The leaves belong to the tree and outlive
    // that rebuild.
    const QString entry = current->text(0);
    for (QTreeWidgetItem *leaf : leaves()) {
        if (leaf->checkState(0) == Qt::Checked && leaf->data(0, Qt::UserRole).toString() == entry)
            leaf->setCheckState(0, Qt::Unchecked);
    }
}

void EngineSelector::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's texts again, the list's header included until its next rebuild.
    ui->retranslateUi(this);
    // The next scan then passes its equality check and writes the count header in the new
    // language, even if the choice is unchanged.
    m_scanned = false;
    setAllNoneTexts();
}
