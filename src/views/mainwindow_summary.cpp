// The main window's summary view: the table of a profile's or a group's
// keywords with each catalogue entry's newest rank, its change over the
// chosen period and its best rank.
//
// The header lists the entries the shown rows are checked on, and each
// result's cells go under its own entry's columns, so a keyword that lacks an
// entry leaves those cells empty and never shifts its other ranks under
// another engine. A profile without keywords shows the bare header.

#include "app/MainWindow.h"
#include "catalogue/CatalogueLookups.h"
#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/RankSchema.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "views/KeywordsSummaryTable.h"
#include "views/SummaryCells.h"
#include "views/SummaryInfoBar.h"
#include "views/SummaryTableItem.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QSet>
#include <QStandardItemModel>
#include <QTimer>

#include <array>

namespace {

const QLatin1String kGroupKind("group");

// Pending events run at most this often while the rows are built, so the
// busy indicator moves without a round of events per cell.
constexpr int kEventsEveryMs = 50;

const std::array<QLatin1String, 5> &engineOrder()
{
    static const std::array<QLatin1String, 5> order{QLatin1String("Google"), QLatin1String("Yahoo"),
                                                    QLatin1String("Bing"), QLatin1String("Ask"), QLatin1String("AOL")};
    return order;
}

QString entryOf(const EngineItem *item)
{
    return item->engineName + QLatin1Char('_') + item->language;
}

// The date part of a check time, as the summary compares it with today.
QString dayOf(const QString &time)
{
    return time.section(QLatin1Char(' '), 0, 0);
}

} // namespace

QStringList MainWindow::summaryEntries(const QString &profileUrl) const
{
    SqlDb *db = SqlDb::instance();
    QStringList list = db->getProfileEngines(profileUrl);
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (options->getIsEnableGroupEngineMode() && item && item->data(0, Qt::UserRole).toString() == kGroupKind) {
        const QStringList groupList = db->getGroupEngines(profileUrl, item->text(0));
        if (!groupList.isEmpty())
            list = groupList;
    }
    list.removeDuplicates();

    std::array<QStringList, 5> buckets;
    for (const QString &entry : std::as_const(list)) {
        const QString engine = entry.section(QLatin1Char('_'), 0, 0);
        for (std::size_t i = 0; i < engineOrder().size(); ++i) {
            if (engine == engineOrder()[i]) {
                buckets[i].append(entry);
                break;
            }
        }
    }
    QStringList entries;
    for (const QStringList &bucket : buckets)
        entries += bucket;
    return entries;
}

void MainWindow::generateSummaryTable(QList<Keyword *> keywords)
{
    const int depth = options->getResultDepth();
    const int profileIndex = currentProfileIndex();
    if (profileIndex < 0 || profileIndex >= projects.size())
        return;
    KeywordProject *project = projects.at(profileIndex);
    const QString profileUrl = project->getUrl();
    const QTreeWidgetItem *profileItem = ui->treeWidgetKeyword->topLevelItem(profileIndex);
    const QTreeWidgetItem *currentItem = ui->treeWidgetKeyword->currentItem();
    const bool groupSummary = currentItem && currentItem->data(0, Qt::UserRole).toString() == kGroupKind;

    m_summaryLegend =
        tr("Profile created on: %1<br><img src=\"%2\"> : 1 - 10 <img src=\"%3\"> : 11 - 30 <img src=\"%4\"> : > 31")
            .arg(project->getCreateTime().toHtmlEscaped(), QStringLiteral(":greenElipse.png"),
                 QStringLiteral(":yellowElipse.png"), QStringLiteral(":orangeElipse.png"));
    ui->labelKeyCheckProcess->setText(m_summaryLegend);
    ui->graphFrame->hide();
    ui->tableWidgetDetail->hide();

    // Events run while the rows are built; a redraw they ask for comes once
    // this build is done, and rebuilds.
    const auto buildAgain = [this] {
        QTimer::singleShot(0, this, [this] {
            lastSummaryProfileIndex = -2;
            showKeywordsDetail();
        });
    };
    if (m_buildingSummary) {
        buildAgain();
        return;
    }
    if (lastSummaryProfileIndex != profileIndex || lastSummaryProfileIndex == -2) {
        const QScopedValueRollback<bool> building(m_buildingSummary, true);
        // The keywords and results below stay alive while events run; lists
        // read again meanwhile are shown by a build of their own.
        const RecordsWalk walk(this);
        const int listsRead = m_listsRead;
        summaryAllUpdatedToday = true;
        const bool extraInfo = options->getIsShowExtraInfoInSummaryTable();
        const bool bestColumn = options->getIsShowBestColumnInSummaryTable();
        const int days = options->getCustomizedDifDays();
        const int firstEngineColumn = extraInfo ? 2 : 1;

        // Column set-up. Without keywords only the fixed columns are shown.
        QStringList entries;
        if (!project->getKeywords().isEmpty()) {
            ui->labelProKeywordInfo->setNames(tr("(<b>%1</b>-%2) Profile Average Trends"),
                                              {profileItem ? profileItem->text(0) : QString(),
                                               QString::number(profileItem ? profileItem->childCount() : 0)});
            entries = summaryEntries(profileUrl);
        }
        QStringList headers{tr("Keywords")};
        if (extraInfo)
            headers.append(tr("Extra Info"));
        QHash<QString, int> entryColumn;
        for (const QString &entry : std::as_const(entries)) {
            entryColumn.insert(entry, int(headers.size()));
            headers.append(engineDisplayName(entry));
            headers.append(QStringLiteral("dif"));
            if (bestColumn)
                headers.append(QStringLiteral("Best"));
        }

        summaryModel->clear();
        summaryTable->setModel(summaryModel);
        summaryModel->setColumnCount(int(headers.size()));
        for (int column = 0; column < headers.size(); ++column) {
            auto *header = new QStandardItem(headers.at(column));
            if (column >= firstEngineColumn) {
                static const std::array<QLatin1String, 5> lower{QLatin1String("google"), QLatin1String("yahoo"),
                                                                QLatin1String("bing"), QLatin1String("ask"),
                                                                QLatin1String("aol")};
                for (std::size_t i = 0; i < lower.size(); ++i) {
                    if (header->text().contains(lower[i])) {
                        header->setIcon(engineIcon(engineOrder()[i]));
                        break;
                    }
                }
            }
            summaryModel->setHorizontalHeaderItem(column, header);
        }
        // The user's sort column, which the new columns moved the header's
        // indicator away from. Sorting is switched on while the model has no
        // rows, so it sorts nothing; the rows are put in the header's order
        // before they go in.
        QHeaderView *sortHeader = summaryTable->horizontalHeader();
        if (summaryTable->chosenSortColumn() >= 0 && summaryTable->chosenSortColumn() < headers.size())
            sortHeader->setSortIndicator(summaryTable->chosenSortColumn(), summaryTable->chosenSortOrder());
        summaryTable->setSortingEnabled(true);
        const int sortColumn = sortHeader->sortIndicatorSection();
        const Qt::SortOrder sortOrder = sortHeader->sortIndicatorOrder();

        QProgressDialog progress(tr("Pollwick is generating summary table for profile now... please wait..."),
                                 QString(), 0, 0, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setWindowTitle(tr("Generating Summary Table"));
        progress.setAutoClose(true);
        progress.setWindowFlags(Qt::CustomizeWindowHint);
        progress.show();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);

        SqlDb *db = SqlDb::instance();
        const QStringList ungroupedList = db->getUngroupedKeywords(profileUrl);
        const QSet<QString> ungrouped(ungroupedList.cbegin(), ungroupedList.cend());
        const bool groupEngineMode = options->getIsEnableGroupEngineMode();
        const QString today = Clock::today().toString(RankSchema::dayFormat);
        EffectiveEntries effective(db);
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        QCoreApplication::processEvents();

        QHash<QString, QIcon> updateIcons;
        QList<QList<QStandardItem *>> rows;
        rows.reserve(keywords.size());
        for (Keyword *keyword : std::as_const(keywords)) {
            if (groupEngineMode && !ungrouped.contains(keyword->getName()) && !groupSummary)
                continue;

            QList<QStandardItem *> cells(headers.size(), nullptr);
            auto *keywordCell = new SummaryTableItem(keyword->getName());
            cells[0] = keywordCell;
            if (extraInfo)
                cells[1] =
                    SummaryCells::extraInfoCell(db->getKeywordExtra(keyword->getProfileUrl(), keyword->getName()));

            const QList<EngineItem *> results = keyword->getEffectiveEngineItems(&effective);
            // The keyword's best and period ranks, each read in one statement.
            QHash<QString, QString> best;
            if (bestColumn && !results.isEmpty())
                best = db->getKeywordBestRanks(profileUrl, keyword->getName());
            QHash<QDate, QHash<QString, int>> periodRanks;

            int updatedToday = 0;
            for (const EngineItem *result : results) {
                if (sinceEvents.elapsed() >= kEventsEveryMs) {
                    QCoreApplication::processEvents();
                    progress.setValue(0);
                    sinceEvents.restart();
                }
                const bool today_ = dayOf(result->nupTime) == today;
                if (!today_)
                    summaryAllUpdatedToday = false;
                if (result->keyword != keyword->getName() || result->profileUrl != keyword->getProfileUrl())
                    continue;
                const int column = entryColumn.value(entryOf(result), -1);
                if (column < 0)
                    continue;

                int comparison = result->lupRank;
                if (days != -1) {
                    QDate day;
                    int rank = -2;
                    if (RankSchema::readTime(result->nupTime, &day)) {
                        auto ranks = periodRanks.find(day);
                        if (ranks == periodRanks.end())
                            ranks = periodRanks.insert(
                                day, db->getKeywordRanksDaysAgo(result->profileUrl, result->keyword, day, days));
                        rank = ranks->value(
                            SqlDb::rankKey(result->profileUrl, result->keyword, result->engineName, result->language),
                            -2);
                    } else {
                        rank = db->getRankDaysAgo(result->profileUrl, result->keyword, result->engineName,
                                                  result->language, result->nupTime, days);
                    }
                    comparison = rank == -2 ? -1 : rank;
                }
                cells[column] = SummaryCells::rankCell(result->nupRank, depth, showChangeValues);
                cells[column + 1] = SummaryCells::changeCell(result->nupRank, result->lupRank, comparison, depth);
                if (bestColumn) {
                    cells[column + 2] = SummaryCells::bestCell(best.value(
                        SqlDb::rankKey(result->profileUrl, result->keyword, result->engineName, result->language)));
                }
                if (today_)
                    ++updatedToday;
            }
            const QString icon = SummaryCells::updateIconPath(updatedToday, int(keyword->getEngineNames().size()));
            if (!icon.isEmpty()) {
                // One icon per file for all the rows: reading the file for
                // each keyword costs more than the rest of its row.
                auto known = updateIcons.constFind(icon);
                if (known == updateIcons.cend())
                    known = updateIcons.insert(icon, QIcon(icon));
                keywordCell->setIcon(*known);
            }
            rows.append(cells);
        }
        SummaryTableItem::sortRows(rows, sortColumn, sortOrder, headers.constFirst());
        // A row at a time: placing a cell in a row the model already has
        // makes it announce a layout change, which the views answer by
        // walking every row.
        for (const QList<QStandardItem *> &cells : std::as_const(rows))
            summaryModel->appendRow(cells);

        QGuiApplication::restoreOverrideCursor();
        setEnabled(true);
        progress.close();
        if (m_listsRead != listsRead)
            buildAgain();

        const QHeaderView *header = summaryTable->horizontalHeader();
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < headers.size(); ++column) {
            if (column == 0 && keywordColumnWidth == 0)
                summaryTable->fitKeywordColumnToContents();
            if (extraInfo && column == 1 && extraInfoColumnWidth < 1)
                summaryTable->resizeColumnToContents(1);
            if (column > 0) {
                const QString text = headers.at(column);
                if (text == QLatin1String("dif") || text == QLatin1String("Best"))
                    summaryTable->setColumnWidth(column, 35);
                else if (extraInfo && column == 1)
                    summaryTable->setColumnWidth(column, extraInfoColumnWidth);
                else
                    summaryTable->fitColumnToHeader(column, metrics.horizontalAdvance(text) + 20);
            }
        }
        if (keywordColumnWidth != 0) {
            summaryTable->setFrozenKeywordColumnWidth(keywordColumnWidth);
            summaryTable->setColumnWidth(0, keywordColumnWidth);
        }
        if (extraInfo && extraInfoColumnWidth > 0) {
            summaryTable->setFrozenExtraInfoColumnWidth(extraInfoColumnWidth);
            summaryTable->setColumnWidth(1, extraInfoColumnWidth);
        }
        ui->treeWidgetKeyword->setFocus();
    }

    summaryFrame->show();
    infoBar->show();
    summaryTable->show();
}
