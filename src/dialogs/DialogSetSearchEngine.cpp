#include "DialogSetSearchEngine.h"

#include "EngineSelector.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "ui_dialogsetsearchengine.h"

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr int kColorColumn = 1;

// A colour name: "#" with 3, 6, 9 or 12 hexadecimal digits, or an SVG colour
// name; an invalid colour otherwise (the toolkit would also take "#aarrggbb").
QColor colorFromName(const QString &name)
{
    if (name.startsWith(QLatin1Char('#')) && (name.size() - 1) % 3 != 0)
        return QColor();
    return QColor::isValidColorName(name) ? QColor::fromString(name) : QColor();
}

} // namespace

DialogSetSearchEngine::DialogSetSearchEngine(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogSetSearchEngine)
{
    ui->setupUi(this);
    // A name shortened to a narrow window takes more lines.
    keepTextWhole(ui->labelTitle);
    EngineSelector *block = ui->engineSelector;
    block->setVariant(EngineSelector::Variant::Picker);
    // The picker's own controls stand under the tree and the selected list.
    block->treeColumn()->addWidget(ui->checkBoxApplyEngineSettingsToAll);
    block->selectedColumn()->addWidget(ui->pushButtonSetColor);
    block->selectedColumn()->addWidget(ui->checkBoxApplyColorForAll);

    QTreeWidget *list = block->selectedList();
    list->setColumnCount(2);
    setListHeader();
    // Wide enough for the longest entry beside a colour swatch.
    list->setMaximumWidth(350);
    list->setMinimumWidth(350);
    QHeaderView *header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(kColorColumn, QHeaderView::Fixed);
    header->resizeSection(kColorColumn, 50);
    connect(block, &EngineSelector::selectionChanged, this, &DialogSetSearchEngine::scanCheckedEngines);
}

DialogSetSearchEngine::~DialogSetSearchEngine()
{
    delete ui;
}

EngineSelector *DialogSetSearchEngine::engineSelector() const
{
    return ui->engineSelector;
}

void DialogSetSearchEngine::setListHeader()
{
    QTreeWidgetItem *header = ui->engineSelector->selectedList()->headerItem();
    header->setText(kColorColumn, tr("Color"));
    header->setTextAlignment(0, Qt::AlignCenter);
    header->setTextAlignment(kColorColumn, Qt::AlignCenter);
}

void DialogSetSearchEngine::setInfoText(const QString &text, const QStringList &names)
{
    if (names.isEmpty())
        ui->labelTitle->setText(text);
    else
        ui->labelTitle->setNames(text, names);
}

void DialogSetSearchEngine::setSelectedEngines(const QStringList &engines)
{
    m_selectedEngines = engines;
    ui->engineSelector->buildTree(engines);
}

void DialogSetSearchEngine::setGroupMode(bool group)
{
    m_groupMode = group;
    ui->checkBoxApplyEngineSettingsToAll->setVisible(!group);
    ui->checkBoxApplyColorForAll->setVisible(!group);
    ui->pushButtonSetColor->setVisible(!group);
    ui->engineSelector->selectedList()->setColumnHidden(kColorColumn, group);
    if (group) {
        ui->checkBoxApplyEngineSettingsToAll->setChecked(false);
        ui->checkBoxApplyColorForAll->setChecked(false);
    }
}

void DialogSetSearchEngine::setEngineColors(const QString &colors)
{
    QTreeWidget *list = ui->engineSelector->selectedList();
    for (const QString &part : colors.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int colon = int(part.indexOf(QLatin1Char(':')));
        const QString key = colon < 0 ? part : part.left(colon);
        const QString name = colon < 0 ? QString() : part.mid(colon + 1);
        const QColor color = colorFromName(name);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = list->topLevelItem(row);
            if (item->text(0) == key)
                item->setData(kColorColumn, Qt::BackgroundRole, color.isValid() ? QVariant(color) : QVariant());
        }
    }
}

QStringList DialogSetSearchEngine::getCheckedEngines() const
{
    return ui->engineSelector->checkedEngines();
}

QString DialogSetSearchEngine::getEngineColors() const
{
    const QTreeWidget *list = ui->engineSelector->selectedList();
    QStringList pairs;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        const QColor color = item->data(kColorColumn, Qt::BackgroundRole).value<QColor>();
        if (color.isValid())
            pairs.append(item->text(0) + QLatin1Char(':') + color.name(QColor::HexRgb));
    }
    return pairs.join(QLatin1Char(','));
}

bool DialogSetSearchEngine::isApplyToAllProfiles() const
{
    return !m_groupMode && ui->checkBoxApplyEngineSettingsToAll->isChecked();
}

bool DialogSetSearchEngine::isApplyColorToAll() const
{
    return !m_groupMode && ui->checkBoxApplyColorForAll->isChecked();
}

void DialogSetSearchEngine::scanCheckedEngines()
{
    // The block rebuilt the list; its own header text is the count, the
    // colour cells came along with their entries.
    setListHeader();
}

void DialogSetSearchEngine::on_pushButtonSetColor_clicked()
{
    QTreeWidgetItem *current = ui->engineSelector->selectedList()->currentItem();
    if (!current) {
        showMessageBox(this, QMessageBox::Information, tr("Select a SE Item"),
                       tr("Please choose a Selected Search Engine to set color first!"));
        return;
    }
    const QColor color = askColor(this, Qt::white);
    if (color.isValid())
        current->setData(kColorColumn, Qt::BackgroundRole, color);
}

void DialogSetSearchEngine::on_pushButtonOk_clicked()
{
    if (ui->engineSelector->selectedList()->topLevelItemCount() == 0) {
        showMessageBox(this, QMessageBox::Information, tr("Selection Error"),
                       tr("No search engines selected. Please select the search engines first!"));
        return;
    }
    if (isApplyToAllProfiles() &&
        showMessageBox(this, QMessageBox::Warning, tr("Apply to All Profiles"),
                       tr("Are you sure you want to apply this search engines for all the profiles?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    accept();
}

void DialogSetSearchEngine::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogSetSearchEngine::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setListHeader();
    }
}
