#include "DialogProxyManage.h"

#include "DialogAddProxy.h"
#include "WriteFailureBox.h"
#include "catalogue/CatalogueLookups.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/ProxyAssignmentKey.h"
#include "model/ProxyItem.h"
#include "model/ProxyListFile.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/TextFileDecoder.h"
#include "ui_dialogproxymanage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMessageBox>

#include <algorithm>

namespace {

// Shown for a set password whatever its length, so the list gives nothing away.
const QString kPasswordMask = QStringLiteral("********");

// Flags by country, each built once per fill.
class FlagIcons
{
public:
    QIcon operator()(const QString &country)
    {
        auto it = m_icons.find(country);
        if (it == m_icons.end())
            it = m_icons.insert(country, countryFlagIcon(country));
        return it.value();
    }

private:
    QHash<QString, QIcon> m_icons;
};

} // namespace

DialogProxyManage::DialogProxyManage(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogProxyManage)
{
    ui->setupUi(this);
    ui->pushButtonCheckProxyStatus->hide();
    ui->progressBarCheckProxyStatus->hide();
    ui->pushButtonCancelCheckProxyStatus->hide();
    // The area box measured its frame before its tab stood in the dialog, out
    // of reach of the style for the dialogs' titled boxes, and laid its first
    // row on the frame's top line: measured again, the row sits under the title.
    ui->groupBoxEnginesList->ensurePolished();
    QEvent restyled(QEvent::StyleChange);
    QCoreApplication::sendEvent(ui->groupBoxEnginesList, &restyled);
    QTreeWidget *list = ui->treeWidgetProxiesList;
    list->sortByColumn(0, Qt::AscendingOrder);
    // Room for a host name and the longer country names; the password's
    // mask takes what is left.
    const int widths[] = {190, 70, 170, 120};
    for (int column = 0; column < 4; ++column)
        list->header()->resizeSection(column, widths[column]);
    reloadAfterProxyChange();
    // The profile box is empty until setProfileList fills it; its first
    // profile then becomes current and is listed.
    connect(ui->comboBoxProfileList, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotSwitchProfileEngines(ui->comboBoxProfileList->itemText(index)); });
}

DialogProxyManage::~DialogProxyManage()
{
    delete ui;
}

void DialogProxyManage::setProfileList(const QList<KeywordProject *> &projects)
{
    m_projects = projects;
    fillProfileCombo();
}

void DialogProxyManage::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

QString DialogProxyManage::noAreaCaption() const
{
    return tr("No Proxy Area Assigned");
}

// Proxy list

void DialogProxyManage::loadProxyList()
{
    QObject owner;
    fillProxyList(SqlDb::instance()->getProxies(&owner));
}

void DialogProxyManage::fillProxyList(const QList<ProxyItem *> &proxies)
{
    QTreeWidget *tree = ui->treeWidgetProxiesList;
    // Sorted once at the end rather than at each of thousands of rows.
    tree->setSortingEnabled(false);
    tree->clear();
    FlagIcons flags;
    QList<QTreeWidgetItem *> rows;
    for (const ProxyItem *proxy : proxies) {
        if (proxy->method != ProxyTexts::customize)
            continue;
        auto *row = new QTreeWidgetItem;
        row->setText(0, proxy->address);
        // A number, so the column sorts by value.
        row->setData(1, Qt::DisplayRole, proxy->port);
        row->setText(2, proxy->country);
        row->setIcon(2, flags(proxy->country));
        row->setText(3, proxy->username);
        row->setText(4, proxy->password.isEmpty() ? QString() : kPasswordMask);
        rows.append(row);
    }
    tree->addTopLevelItems(rows);
    tree->setSortingEnabled(true);
}

void DialogProxyManage::reloadAfterProxyChange()
{
    {
        QObject owner;
        const QList<ProxyItem *> proxies = SqlDb::instance()->getProxies(&owner);
        fillProxyList(proxies);
        fillProxyAreas(proxies);
    }
    // An area whose proxies are gone holds nothing any more.
    showCurrentProfileEngines();
}

void DialogProxyManage::on_pushButtonAddProxy_clicked()
{
    DialogAddProxy dialog(this);
    if (execDialog(&dialog) != QDialog::Accepted) {
        loadProxyAreas();
        return;
    }
    SqlDb::NewProxy proxy;
    proxy.address = dialog.address();
    proxy.port = dialog.port();
    proxy.country = dialog.country();
    proxy.username = dialog.userName();
    proxy.password = dialog.password();
    proxy.type = ProxyTexts::http;
    proxy.status = ProxyTexts::notCheck;
    proxy.method = ProxyTexts::customize;
    // A proxy whose address and port are stored already is skipped by the
    // store; the list then shows the stored one.
    const bool stored = SqlDb::instance()->addProxies({proxy});
    reloadAfterProxyChange();
    if (!stored) {
        showWriteFailure(this, tr("Add Proxy Failed"),
                         tr("Pollwick could not store the proxy <b>%1:%2</b>.")
                             .arg(boxName(proxy.address).toHtmlEscaped())
                             .arg(proxy.port));
    }
}

void DialogProxyManage::on_pushButtonImportProxyFromFile_clicked()
{
    const QString help =
        tr("The proxy CSV file format should be like this:<br><b>proxy server address, port, country, user name, "
           "password</b><br>Here are some samples:<br>100.1.1.1, 80, USA, , ,<br>200.1.1.1, 8080, United Kingdom, "
           "username, password<br>......");
    if (QMessageBox::information(this, tr("Import Proxy from File"), help, QMessageBox::Ok) != QMessageBox::Ok)
        return;
    // "*" rather than "*.*", which hides files without a dot; names are
    // case-sensitive here, so both spellings of the extension.
    const QString path =
        chooseOpenFile(this, tr("Choose a CSV File"), QDir::homePath(), tr("CSV File(*.csv *.CSV);; All Files(*)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    switch (TextFileDecoder::readBytes(path, TextFileDecoder::kMaxListFileBytes, &bytes)) {
    case TextFileDecoder::ReadResult::Read:
        break;
    case TextFileDecoder::ReadResult::TooLarge:
        QMessageBox::warning(this, tr("Import Proxy from File"),
                             tr("The file <b>%1</b> is too large for a proxy list (more than %2 MB).")
                                 .arg(QDir::toNativeSeparators(path).toHtmlEscaped())
                                 .arg(TextFileDecoder::kMaxListFileBytes / (1024 * 1024)));
        return;
    default:
        return;
    }
    const ProxyListFile::Contents contents = ProxyListFile::parse(bytes);

    const bool stored = SqlDb::instance()->addProxies(contents.proxies);
    reloadAfterProxyChange();
    if (!stored) {
        QMessageBox::warning(this, tr("Import Proxy from File"),
                             tr("The proxies could not be stored, so none of the file was imported."));
    } else if (contents.skipped > 0) {
        QMessageBox::information(
            this, tr("Import Proxy from File"),
            tr("%n line(s) of the file skipped: each proxy needs an address and a port from 1 to 65535.", "",
               contents.skipped));
    }
}

void DialogProxyManage::removeStoredProxies(const std::function<bool(const ProxyItem *)> &pick)
{
    QList<SqlDb::ProxyAddress> chosen;
    {
        QObject owner;
        for (const ProxyItem *proxy : SqlDb::instance()->getProxies(&owner)) {
            if (pick(proxy))
                chosen.append({proxy->address, proxy->port});
        }
    }
    removeProxies(chosen);
}

void DialogProxyManage::removeProxies(const QList<SqlDb::ProxyAddress> &proxies)
{
    const bool removed = SqlDb::instance()->removeProxies(proxies);
    reloadAfterProxyChange();
    if (!removed)
        showWriteFailure(this, tr("Remove Proxy Failed"), tr("Pollwick could not remove the proxies."));
}

void DialogProxyManage::on_pushButtonRemoveProxy_clicked()
{
    QTreeWidget *tree = ui->treeWidgetProxiesList;
    if (tree->topLevelItemCount() == 0) {
        QMessageBox::information(this, tr("No Proxy Item"), tr("Please add your customized proxy item first"));
        return;
    }
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.isEmpty()) {
        QMessageBox::information(this, tr("No Proxy Selected"), tr("Please select some proxy items first!"));
        return;
    }
    if (QMessageBox::warning(this, tr("Remove Proxy"), tr("Do you want to remove selected proxy items?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QList<SqlDb::ProxyAddress> chosen;
    for (const QTreeWidgetItem *row : selected)
        chosen.append({row->text(0), row->data(1, Qt::DisplayRole).toInt()});
    removeProxies(chosen);
}

void DialogProxyManage::on_pushButtonRemoveAllCustomizedProxy_clicked()
{
    if (ui->treeWidgetProxiesList->topLevelItemCount() == 0) {
        QMessageBox::information(this, tr("No Proxy Item"), tr("Please add your customized proxy item first"));
        return;
    }
    if (QMessageBox::warning(this, tr("Remove Proxy"), tr("Do you want to remove all these proxy items?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        loadProxyAreas();
        return;
    }
    removeStoredProxies([](const ProxyItem *proxy) { return proxy->method == ProxyTexts::customize; });
}

void DialogProxyManage::slotRemoveFreeProxy()
{
    removeStoredProxies([](const ProxyItem *proxy) {
        return proxy->method == ProxyTexts::freeMethod && proxy->status == ProxyTexts::dead;
    });
}

void DialogProxyManage::slotCancelAutoDetect()
{}

void DialogProxyManage::on_pushButtonCheckProxyStatus_clicked()
{
    if (ui->treeWidgetProxiesList->topLevelItemCount() == 0) {
        QMessageBox::information(this, tr("No Proxy"),
                                 tr("There is not any proxy in proxy list, please add your proxy first!"));
        return;
    }
    ui->progressBarCheckProxyStatus->show();
    ui->pushButtonCancelCheckProxyStatus->show();
}

void DialogProxyManage::on_pushButtonCancelCheckProxyStatus_clicked()
{}

void DialogProxyManage::slotFinishCheckStatus()
{
    ui->progressBarCheckProxyStatus->hide();
    ui->pushButtonCancelCheckProxyStatus->hide();
    QMessageBox::information(this, tr("Check Proxy Finished"), tr("Check proxy status finished"));
}

void DialogProxyManage::updateProxyStatus(const QString &address, int port, const QString &status)
{
    SqlDb::instance()->updateProxyStatus(address, port, status);
    loadProxyList();
}

void DialogProxyManage::on_pushButtonClose_clicked()
{
    accept();
}

// Proxy areas

void DialogProxyManage::fillProfileCombo()
{
    for (const KeywordProject *project : std::as_const(m_projects))
        ui->comboBoxProfileList->addItem(project->getUrl());
}

void DialogProxyManage::loadProxyAreas()
{
    QObject owner;
    fillProxyAreas(SqlDb::instance()->getProxies(&owner));
}

void DialogProxyManage::fillProxyAreas(const QList<ProxyItem *> &proxies)
{
    QStringList areas;
    for (const ProxyItem *proxy : proxies)
        areas.append(proxy->country);
    areas.removeDuplicates();
    std::sort(areas.begin(), areas.end());
    QComboBox *combo = ui->comboBoxProxyAreaList;
    combo->clear();
    for (const QString &area : std::as_const(areas))
        combo->addItem(countryFlagIcon(area), area);
}

void DialogProxyManage::showCurrentProfileEngines()
{
    slotSwitchProfileEngines(ui->comboBoxProfileList->currentText());
}

void DialogProxyManage::slotSwitchProfileEngines(const QString &url)
{
    QTreeWidget *tree = ui->treeWidgetEngines;
    tree->clear();
    const auto project = std::find_if(m_projects.cbegin(), m_projects.cend(),
                                      [&url](const KeywordProject *p) { return p->getUrl() == url; });
    if (project == m_projects.cend() || (*project)->getKeywords().isEmpty())
        return;
    QStringList entries = (*project)->getKeywords().constFirst()->getEngineIds();
    entries.removeDuplicates();

    // Which area holds each entry of the profile: the later proxy wins, as
    // the checks read it.
    QHash<QString, QString> areaOfEntry;
    {
        QObject owner;
        for (const ProxyItem *proxy : SqlDb::instance()->getProxies(&owner)) {
            for (const QString &key : ProxyAssignmentKey::split(proxy->engines)) {
                const std::optional<ProxyAssignmentKey::Parts> parts = ProxyAssignmentKey::parse(key);
                if (parts && parts->url == url)
                    areaOfEntry.insert(parts->entry, proxy->country);
            }
        }
    }
    for (const QString &entry : std::as_const(entries)) {
        const QString engine = entry.section(QLatin1Char('_'), 0, 0);
        auto *row = new QTreeWidgetItem(tree);
        row->setText(0, tr("%1(%2)").arg(engine, entry.section(QLatin1Char('_'), 1)));
        row->setIcon(0, engineIcon(engine));
        row->setData(0, Qt::UserRole, entry);
        row->setText(1, areaOfEntry.value(entry, noAreaCaption()));
        row->setTextAlignment(1, Qt::AlignCenter);
    }
    tree->resizeColumnToContents(0);
}

QString DialogProxyManage::assignmentKey(const QString &entry) const
{
    return ProxyAssignmentKey::make(ui->comboBoxProfileList->currentText(), entry);
}

void DialogProxyManage::on_pushButtonAssignProxy_clicked()
{
    QTreeWidgetItem *row = ui->treeWidgetEngines->currentItem();
    if (!row) {
        QMessageBox::information(this, tr("No Selection"), tr("Please select a Search Engine item first"));
        return;
    }
    QComboBox *areas = ui->comboBoxProxyAreaList;
    if (areas->count() == 0) {
        QMessageBox::information(this, tr("No Proxy Area"), tr("Please add proxy to your customized proxy list first"));
        return;
    }
    const QString area = areas->currentText();
    if (row->text(1) == area)
        return;
    if (SqlDb::instance()->moveProxyAssignments({assignmentKey(row->data(0, Qt::UserRole).toString())}, area)) {
        row->setText(1, area);
        return;
    }
    // Nothing was written: show what is stored, and say why.
    const QString engine = row->text(0);
    loadProxyAreas();
    showCurrentProfileEngines();
    if (areas->findText(area, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        QMessageBox::information(this, tr("No Proxy Area"), tr("Please add proxy to your customized proxy list first"));
    else
        showAreaWriteFailure(tr("Pollwick could not set the proxy area of <b>%1</b>.").arg(engine.toHtmlEscaped()));
}

void DialogProxyManage::showAreaWriteFailure(const QString &what)
{
    showWriteFailure(this, tr("Set Proxy Area Failed"), what);
}

void DialogProxyManage::on_pushButtonClearAssignedProxy_clicked()
{
    QTreeWidgetItem *row = ui->treeWidgetEngines->currentItem();
    if (!row) {
        QMessageBox::information(this, tr("No Selection"), tr("Please select a Search Engine item first"));
        return;
    }
    if (SqlDb::instance()->removeProxyAssignments({assignmentKey(row->data(0, Qt::UserRole).toString())})) {
        row->setText(1, noAreaCaption());
        return;
    }
    const QString engine = row->text(0);
    showCurrentProfileEngines();
    showAreaWriteFailure(tr("Pollwick could not reset the proxy area of <b>%1</b>.").arg(engine.toHtmlEscaped()));
}

void DialogProxyManage::on_pushButtonSetProxyAreaForAll_clicked()
{
    const QString area = ui->comboBoxProxyAreaList->currentText();
    if (area.isEmpty())
        return;
    SqlDb *db = SqlDb::instance();
    QStringList keys;
    for (const QString &url : db->getProfileUrls()) {
        for (const QString &entry : db->getProfileEngines(url))
            keys.append(ProxyAssignmentKey::make(url, entry));
    }
    const bool stored = db->replaceAreaAssignments(area, keys);
    if (!stored)
        loadProxyAreas();
    // The rows come from the first keyword, whose entries may differ from the
    // profile's entry list: show what is stored.
    showCurrentProfileEngines();
    // An area whose proxies are gone takes nothing, as before; any other
    // refusal is a write that failed.
    if (!stored && ui->comboBoxProxyAreaList->findText(area, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        showAreaWriteFailure(tr("Pollwick could not set the proxy area of every profile."));
}

void DialogProxyManage::on_pushButtonResetAll_clicked()
{
    if (!SqlDb::instance()->clearProxyEngines()) {
        showCurrentProfileEngines();
        showAreaWriteFailure(tr("Pollwick could not reset the proxy areas."));
        return;
    }
    QTreeWidget *tree = ui->treeWidgetEngines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setText(1, noAreaCaption());
}
