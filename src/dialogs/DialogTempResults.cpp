/*
 * Fills the profile box, then the engine and keyword boxes of the chosen profile, hands the chosen
 * pair to KeywordService and lists the URLs it sends back. The yellow background given to a
 * matching row is the only record that it belongs to the profile's site; filterResults reads that
 * colour back to hide the others. The controls stay locked from the click until the result handler
 * runs, or until the click handler learns that the search was refused.
 */
#include "DialogTempResults.h"

#include "catalogue/CatalogueLookups.h"
#include "check/KeywordService.h"
#include "model/SqlDb.h"
#include "ui_dialogtempresults.h"

#include <QRegularExpression>
#include <QTableWidgetItem>
#include <QUrl>

namespace {

// The dots are wildcards on purpose: "www" goes with whatever character
// follows it, wherever it stands, in the site and in every result alike.
const QRegularExpression &schemeAndWww()
{
    static const QRegularExpression pattern(QStringLiteral("(?:http://|https://|www.|http://www.|https://www.)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

DialogTempResults::DialogTempResults(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogTempResults)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->progressBar->hide();
    ui->pushButtonGetResults->setDefault(true);

    m_service = new KeywordService(this);
    connect(m_service, &KeywordService::keywordCheckFinished, this, &DialogTempResults::handleKeywordServiceFinished);
    connect(ui->radioButtonAllResults, &QRadioButton::toggled, this, &DialogTempResults::filterResults);
    connect(ui->radioButtonSelfResults, &QRadioButton::toggled, this, &DialogTempResults::filterResults);
    // Engines first, then keywords, for every profile chosen.
    connect(ui->comboBoxProfile, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString url = ui->comboBoxProfile->itemText(index);
        loadEngines(url);
        loadKeywords(url);
    });
    // Runs after the connections: the first profile added becomes current, and that signal is what
    // fills the engine and keyword boxes.
    loadProfiles();
}

DialogTempResults::~DialogTempResults()
{
    delete ui;
}

void DialogTempResults::loadProfiles()
{
    ui->comboBoxProfile->clear();
    ui->comboBoxProfile->addItems(SqlDb::instance()->getProfileUrls());
}

void DialogTempResults::loadKeywords(const QString &profileUrl)
{
    if (profileUrl.isEmpty())
        return;
    ui->comboBoxKeyword->clear();
    ui->comboBoxKeyword->addItems(SqlDb::instance()->getSortedKeywordNames(profileUrl));
}

void DialogTempResults::loadEngines(const QString &profileUrl)
{
    if (profileUrl.isEmpty())
        return;
    const QStringList entries =
        SqlDb::instance()->getProfileEngineString(profileUrl).split(QLatin1Char(','), Qt::SkipEmptyParts);
    ui->comboBoxSearchEngine->clear();
    for (const QString &entry : entries)
        ui->comboBoxSearchEngine->addItem(engineIcon(entry.section(QLatin1Char('_'), 0, 0)), engineDisplayName(entry));
}

void DialogTempResults::setBusy(bool busy)
{
    ui->comboBoxProfile->setEnabled(!busy);
    ui->comboBoxKeyword->setEnabled(!busy);
    ui->comboBoxSearchEngine->setEnabled(!busy);
    // A second search started from the wait of the first would end the busy
    // state early and be overwritten by the first one's results.
    ui->pushButtonGetResults->setEnabled(!busy);
    ui->progressBar->setVisible(busy);
}

void DialogTempResults::on_pushButtonGetResults_clicked()
{
    const QString keyword = ui->comboBoxKeyword->currentText();
    // Only the text before the first space goes to the service, so an entry shown as "google.co.uk
    // (United Kingdom)" is searched on "google.co.uk".
    const QString host = ui->comboBoxSearchEngine->currentText().section(QLatin1Char(' '), 0, 0);
    setBusy(true);
    ui->progressBar->setRange(0, 0);
    ui->progressBar->setValue(0);
    // A refused search sends no results: the busy state ends here instead.
    if (!m_service->checkKeyword(keyword, host))
        setBusy(false);
}

QString DialogTempResults::siteText(const QString &profileUrl)
{
    QString site = profileUrl.toLower().remove(schemeAndWww());
    if (!site.isEmpty() && !site.endsWith(QLatin1Char('/')) && QUrl(site).path().isEmpty())
        site.append(QLatin1Char('/'));
    return site;
}

bool DialogTempResults::isOwnResult(const QString &resultUrl, const QString &site)
{
    if (site.isEmpty() || !resultUrl.contains(site, Qt::CaseInsensitive))
        return false;
    const QString cleaned = QString(resultUrl).remove(schemeAndWww()).toLower();
    if (!cleaned.startsWith(site.at(0)))
        return false;
    const int at = cleaned.indexOf(site);
    const int after = at + site.size();
    return at < 0 || after >= cleaned.size() || cleaned.at(after) != QLatin1Char('.');
}

void DialogTempResults::handleKeywordServiceFinished(const QStringList &urls)
{
    setBusy(false);
    // With no URLs the table keeps the rows of the previous search.
    if (urls.isEmpty())
        return;
    QTableWidget *table = ui->tableWidgetResults;
    table->clear();
    // Emptied first, so no row keeps the hidden state of an earlier filter.
    table->setRowCount(0);
    table->setColumnCount(1);
    table->setRowCount(int(urls.size()));
    table->setHorizontalHeaderLabels({QStringLiteral("URL")});
    // The profile box was disabled during the search, so it still names the profile searched for.
    const QString site = siteText(ui->comboBoxProfile->currentText());
    for (int row = 0; row < urls.size(); ++row) {
        auto *item = new QTableWidgetItem(urls[row]);
        if (isOwnResult(urls[row], site))
            item->setBackground(QColor(Qt::yellow));
        table->setItem(row, 0, item);
    }
    table->resizeColumnsToContents();
}

void DialogTempResults::filterResults()
{
    QTableWidget *table = ui->tableWidgetResults;
    if (table->rowCount() == 0)
        return;
    const bool all = ui->radioButtonAllResults->isChecked();
    const bool self = ui->radioButtonSelfResults->isChecked();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (all) {
            table->showRow(row);
        } else if (self) {
            const QTableWidgetItem *item = table->item(row, 0);
            // The colour must equal the one set in handleKeywordServiceFinished; a row without a
            // background has a different brush colour and is hidden.
            table->setRowHidden(row, !item || item->background().color() != QColor(Qt::yellow));
        }
    }
}
