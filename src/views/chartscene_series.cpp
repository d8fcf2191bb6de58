// The chart scene's series: the four generators that rebuild the chart from
// the rank database, the colour rule and the palettes.
#include "ChartEngineColor.h"
#include "ChartEngineSign.h"
#include "ChartScene.h"
#include "ChartSupport.h"
#include "ElidedNames.h"
#include "KeywordLine.h"
#include "KeywordNode.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/RankSchema.h"
#include "model/SqlDb.h"
#include "platform/Logging.h"

#include <QApplication>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include <algorithm>

using ChartSupport::truncated;

namespace {

const QString kGoogleUsa = QStringLiteral("Google_USA_English");
const QColor kGoogleUsaColor(0, 148, 56);

// The lines of profiles compared on one keyword: hues far apart, each dark
// enough for the white plot.
const QList<QColor> &profileColors()
{
    static const QList<QColor> colors{
        QColor(31, 119, 180), QColor(255, 127, 14),  QColor(44, 160, 44),   QColor(214, 39, 40),  QColor(148, 103, 189),
        QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34), QColor(23, 190, 207)};
    return colors;
}

// The palettes' engines, in the order of ChartScene::m_palettes.
int paletteOf(const QString &engineName)
{
    static const QStringList engines{QStringLiteral("Google"), QStringLiteral("Yahoo"), QStringLiteral("Bing"),
                                     QStringLiteral("Ask"), QStringLiteral("AOL")};
    return int(engines.indexOf(engineName));
}

// The day of a stored check time "yyyy-MM-dd hh:mm:ss", as RankSchema::readTime
// reads it; the common well-formed text is read directly, since parsing with
// a format costs more than everything else a point needs.
bool checkDay(const QString &time, QDate *day)
{
    const auto digits = [&time](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = time.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    if (time.size() == 19 && time.at(4) == u'-' && time.at(7) == u'-' && time.at(10) == u' ' && time.at(13) == u':' &&
        time.at(16) == u':') {
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int date = digits(8, 2);
        const int hour = digits(11, 2);
        const int minute = digits(14, 2);
        const int second = digits(17, 2);
        if (year >= 0 && month >= 0 && date >= 0 && hour >= 0 && minute >= 0 && second >= 0) {
            const QDate read(year, month, date);
            if (!read.isValid() || !QTime::isValid(hour, minute, second))
                return false;
            *day = read;
            return true;
        }
    }
    return RankSchema::readTime(time, day);
}

// The cross-profile chart keeps the window painted every this many rows.
constexpr int kRowsPerEventRound = 64;

} // namespace

void ChartScene::initPalettes()
{
    m_palettes[0] = {QColor(0, 0, 87),     QColor(60, 179, 113),  QColor(50, 205, 50),
                     QColor(34, 139, 34),  QColor(124, 252, 0),   QColor(0, 128, 0),
                     QColor(32, 178, 170), QColor(144, 238, 144), QColor(0, 255, 0)};
    m_palettes[1] = {QColor(108, 2, 108),   QColor(139, 0, 138), QColor(153, 50, 205),  QColor(148, 0, 211),
                     QColor(138, 43, 226),  QColor(128, 0, 128), QColor(238, 130, 238), QColor(185, 85, 211),
                     QColor(211, 160, 211), QColor(199, 21, 133)};
    m_palettes[2] = {QColor(255, 166, 21), QColor(218, 165, 32),  QColor(255, 140, 0),  QColor(255, 127, 89),
                     QColor(255, 144, 53), QColor(210, 189, 140), QColor(255, 236, 139)};
    m_palettes[3] = {QColor(230, 5, 6),     QColor(200, 20, 60), QColor(139, 0, 0),   QColor(255, 99, 71),
                     QColor(250, 128, 114), QColor(178, 34, 34), QColor(204, 98, 98), QColor(200, 40, 40)};
    m_palettes[4] = {QColor(75, 139, 191),  QColor(100, 149, 237), QColor(0, 0, 254),    QColor(30, 144, 244),
                     QColor(0, 191, 244),   QColor(123, 104, 238), QColor(65, 104, 225), QColor(70, 140, 180),
                     QColor(135, 206, 235), QColor(72, 51, 139)};
}

QColor ChartScene::engineColor(const QString &engineName, const QString &entry)
{
    // Google USA first tries its own green; then the engine's palette from its
    // counter on, passing over colours too close to the chart's; past the
    // palette (or for another engine) a colour made up to stand apart.
    const bool fixed = entry == kGoogleUsa;
    const int palette = paletteOf(engineName);
    QList<QColor> candidates;
    if (fixed)
        candidates.append(kGoogleUsaColor);
    if (palette >= 0)
        candidates += m_palettes[palette].mid(m_paletteNext[palette]);
    int chosen = -1;
    const QColor color = m_colors.choose(candidates, &chosen);
    if (palette >= 0) {
        int &next = m_paletteNext[palette];
        if (chosen < 0)
            next = int(m_palettes[palette].size());
        else if (fixed && chosen == 0)
            ++next; // the green takes the place of the palette's first colour
        else
            next += chosen - (fixed ? 1 : 0) + 1;
    }
    return color;
}

QColor ChartScene::storedColor(const QString &profileUrl, const QString &entry)
{
    // Read once per chart. A stored text that names no colour counts as none.
    const QPair<QString, QString> key{profileUrl, entry};
    const auto known = m_storedColors.constFind(key);
    if (known != m_storedColors.constEnd())
        return known.value();
    const QString stored = SqlDb::instance()->getEngineColor(profileUrl, entry);
    const QColor color = stored.isEmpty() ? QColor() : QColor::fromString(stored);
    m_storedColors.insert(key, color);
    return color;
}

void ChartScene::reserveStoredColors(const QString &profileUrl, const QStringList &entries)
{
    for (const QString &entry : entries)
        m_colors.reserve(storedColor(profileUrl, entry));
}

QColor ChartScene::lineColor(const QString &engineName, const QString &entry, const QString &profileUrl)
{
    const QColor stored = storedColor(profileUrl, entry);
    if (!m_compareProfiles)
        return stored.isValid() ? stored : engineColor(engineName, entry);
    // Profiles compared: a stored colour only where it stands apart from the
    // other profiles' lines.
    if (stored.isValid() && m_colors.isDistinct(stored)) {
        m_colors.reserve(stored);
        return stored;
    }
    return m_colors.choose(profileColors());
}

QWidget *ChartScene::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

void ChartScene::clearLines()
{
    // The owner's clear has deleted the items; the guarded references know.
    m_lines.clear();
    m_legendNames.clear();
    auto *watermark = new ChartEngineSign;
    addItem(watermark);
    m_watermark = watermark;
    placeDecorations();
}

void ChartScene::startChart(const QDate &from, const QDate &to, int lowest, int highest)
{
    m_paletteNext.fill(0);
    m_colors.clear();
    m_storedColors.clear();
    m_compareProfiles = false;
    setDateRange(from, to);
    m_lineFrom = from;
    m_lineTo = to;
    m_lineLowest = lowest;
    m_lineHighest = highest;
    auto *legend = new ChartEngineColor;
    // As wide as the scene at once, so its entries wrap where the scene ends.
    if (m_sceneSize.isValid())
        legend->setWidth(m_sceneSize.width());
    addItem(legend);
    m_legend = legend;
    placeDecorations();
}

void ChartScene::endChart()
{
    // The legend's rows are known now: the plot makes room for them.
    relayout();
}

KeywordLine *ChartScene::makeLine(const QString &entry, const QColor &color, const QString &legendFormat,
                                  const QStringList &legendParts)
{
    const QString legendName = ElidedNames::fill(legendFormat, legendParts);
    if (m_legend)
        m_legend->addColorItem(legendName, color, legendFormat, legendParts);
    auto *line = new KeywordLine;
    m_legendNames.insert(line, legendName);
    line->setColor(color);
    line->setEngineKey(entry);
    line->setDateRange(m_lineFrom, m_lineTo);
    line->setRankRange(m_lineLowest, m_lineHighest);
    line->setXStep(truncated(m_xStep));
    line->setYStep(truncated(m_yStep));
    adjustLine(line);
    return line;
}

void ChartScene::finishLine(KeywordLine *line)
{
    adjustLine(line);
    addItem(line);
    m_lines.append(line);
}

bool ChartScene::prepareCheckQuery(QSqlQuery &query) const
{
    query.setForwardOnly(true);
    // One keyword's checks on all its entries at once, found by keyword through
    // newIndex2 ("+pro_url": not among all the profile's rows).
    if (query.prepare(QStringLiteral("SELECT nup_time, nup_rank, note, engine_name, language FROM engines WHERE "
                                     "+pro_url=? AND keyword_id=? AND nup_time>=? AND nup_time<=? ORDER BY nup_time")))
        return true;
    qCWarning(lcDb).noquote() << "Cannot prepare the chart's check query:" << query.lastError().text();
    return false;
}

void ChartScene::addCheckPoints(QSqlQuery &query, const QString &profileUrl, const QString &keyword,
                                const EntryLines &lines, const QHash<QString, QString> &dayNotes, bool showProfile)
{
    if (!layoutUsable() || lines.isEmpty())
        return;
    // Text bounds: every check on the days of the period counts, none of the
    // day after it. Oldest first, so each line gets its checks in order.
    const QList<QVariant> values{profileUrl, keyword, m_lineFrom.toString(RankSchema::dayFormat),
                                 m_lineTo.addDays(1).toString(RankSchema::dayFormat)};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        qCWarning(lcDb).noquote() << "The chart's check query failed:" << query.lastError().text();
        return;
    }
    const QSqlRecord record = query.record();
    const int timeColumn = record.indexOf(RankSchema::Engines::nupTime);
    const int rankColumn = record.indexOf(RankSchema::Engines::nupRank);
    const int noteColumn = record.indexOf(RankSchema::Engines::note);
    const int engineColumn = record.indexOf(RankSchema::Engines::engineName);
    const int areaColumn = record.indexOf(RankSchema::Engines::language);
    while (query.next()) {
        const auto found = lines.constFind({query.value(engineColumn).toString(), query.value(areaColumn).toString()});
        if (found == lines.constEnd())
            continue;
        // What does not read as a check time and a whole rank is left out.
        const QString time = query.value(timeColumn).toString();
        QDate day;
        if (!checkDay(time, &day))
            continue;
        bool isNumber = false;
        const int rank = query.value(rankColumn).toInt(&isNumber);
        if (!isNumber || rank < 0)
            continue;
        const QString dayNote = dayNotes.isEmpty() ? QString() : dayNotes.value(day.toString(Qt::ISODate));
        const bool hasNote = !query.value(noteColumn).toString().isEmpty() || !dayNote.isEmpty();
        for (KeywordLine *line : found.value()) {
            // Failed checks (-1) and ranks past the scale get no point; not
            // found (0) does.
            if (rank > line->highestRank())
                continue;
            auto *node = new KeywordNode(day, line);
            connect(node, &KeywordNode::noteAdded, this, &ChartScene::noteReactived);
            connect(node, &KeywordNode::noteEdited, this, &ChartScene::noteReactived);
            connect(node, &KeywordNode::noteRemoved, this, &ChartScene::noteReactived);
            node->setRank(rank);
            node->setColor(line->color());
            node->setProfileUrl(profileUrl);
            node->setKeyword(keyword);
            node->setEngineName(found.key().first);
            node->setArea(found.key().second);
            node->setUpdateTime(time);
            node->setNote(dayNote);
            node->setHasNote(hasNote);
            if (showProfile)
                node->setShowProfile();
            line->addNode(node);
        }
    }
    query.finish();
}

void ChartScene::generateKeywordData(Keyword *keyword, const QDate &from, const QDate &to, int lowest, int highest)
{
    clearLines();
    startChart(from, to, lowest, highest);
    if (!keyword) {
        endChart();
        return;
    }
    const QString profileUrl = keyword->getProfileUrl();
    SqlDb *db = SqlDb::instance();
    // The lines, and for each profile and keyword text their results name
    // (one pair, unless results were loaded from elsewhere), the lines of
    // each entry.
    QList<KeywordLine *> made;
    QList<QPair<QString, QString>> sources;
    QList<EntryLines> linesOfSource;
    const QList<EngineItem *> items = keyword->getEffectiveEngineItems();
    QStringList entries;
    for (const EngineItem *item : items)
        entries.append(item->engineName + QLatin1Char('_') + item->language);
    // The user's colours first, so the defaults keep away from all of them.
    reserveStoredColors(profileUrl, entries);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const EngineItem *item = items.at(i);
        const QString &entry = entries.at(i);
        const QColor color = lineColor(item->engineName, entry, profileUrl);
        KeywordLine *line = makeLine(entry, color, tr("%1(%2)"), {item->engineName, item->language});
        line->setKeyword(keyword);
        made.append(line);
        const QPair<QString, QString> source{item->profileUrl, item->keyword};
        qsizetype index = sources.indexOf(source);
        if (index < 0) {
            sources.append(source);
            linesOfSource.append(EntryLines());
            index = sources.size() - 1;
        }
        linesOfSource[index][{item->engineName, item->language}].append(line);
    }
    QSqlQuery query(db->database());
    if (!made.isEmpty() && prepareCheckQuery(query)) {
        // The profile's notes of the period, read once for every line.
        const QHash<QString, QString> dayNotes =
            layoutUsable() ? db->getNotesInRange(profileUrl, from.toString(RankSchema::dayFormat),
                                                 to.toString(RankSchema::dayFormat))
                           : QHash<QString, QString>();
        for (qsizetype i = 0; i < sources.size(); ++i)
            addCheckPoints(query, sources.at(i).first, sources.at(i).second, linesOfSource.at(i), dayNotes, false);
    }
    for (KeywordLine *line : std::as_const(made))
        finishLine(line);
    endChart();
}

void ChartScene::drawAverageLines(const QString &profileUrl, const QStringList &entries, bool pointsAsk,
                                  QProgressDialog *progress)
{
    SqlDb *db = SqlDb::instance();
    reserveStoredColors(profileUrl, entries);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (progress) {
            progress->setValue(int(i));
            QCoreApplication::processEvents();
            // The owner cleared the scene meanwhile: this chart is gone.
            if (!m_legend)
                return;
        }
        const QString &entry = entries.at(i);
        const QString engineName = entry.section(QLatin1Char('_'), 0, 0);
        const QString area = entry.section(QLatin1Char('_'), 1);
        const QColor color = lineColor(engineName, entry, profileUrl);
        KeywordLine *line = makeLine(entry, color, tr("%1(%2)"), {engineName, area});
        if (layoutUsable()) {
            // One statement per entry gives every day's average, as asking
            // getAverageRankInRange day by day would.
            const QList<int> averages = db->getDailyAverageRanks(profileUrl, entry, m_lineFrom, m_lineTo);
            for (qsizetype d = 0; d < averages.size(); ++d) {
                const int average = averages.at(d);
                if (average <= 0)
                    continue;
                const QDate day = m_lineFrom.addDays(d);
                auto *node = new KeywordNode(day, line);
                node->setRank(average);
                node->setColor(color);
                node->setIsAverage(true);
                if (pointsAsk) {
                    node->setProfileUrl(profileUrl);
                    node->setKeyword(QString(QLatin1String("")));
                    node->setEngineName(engineName);
                    node->setArea(area);
                    node->setUpdateTime(day.addDays(1).toString(RankSchema::dayFormat));
                    connect(node, &KeywordNode::showTopKeywordsData, this, &ChartScene::showTopKeywordsData);
                }
                line->addNode(node);
            }
        }
        finishLine(line);
    }
}

void ChartScene::generateProfileData(KeywordProject *profile, const QDate &from, const QDate &to, int lowest,
                                     int highest)
{
    clearLines();
    // A profile without keywords: the frame and an empty watermark only.
    if (!profile || profile->getKeywords().isEmpty())
        return;
    startChart(from, to, lowest, highest);
    drawAverageLines(profile->getUrl(), SqlDb::instance()->getProfileEngines(profile->getUrl()), false, nullptr);
    endChart();
}

void ChartScene::generateProfileAverageData(const QString &profileUrl, const QDate &from, const QDate &to, int lowest,
                                            int highest)
{
    clearLines();
    const QStringList entries = SqlDb::instance()->getProfileEngines(profileUrl);
    startChart(from, to, lowest, highest);

    // Its Cancel only hides it: the chart is drawn whole all the same.
    QProgressDialog progress(parentWidget(), Qt::CustomizeWindowHint);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(true);
    progress.setWindowTitle(tr("Generating Chart"));
    progress.setLabelText(tr("Generating chart now, please wait..."));
    progress.setRange(0, int(entries.size()));
    progress.setMinimumDuration(0);
    progress.show();

    drawAverageLines(profileUrl, entries, true, &progress);
    if (m_legend)
        endChart();
    progress.setValue(progress.maximum());
    progress.close();
}

void ChartScene::generateProfilesForSameKeyword(const QStringList &profileUrls, const QStringList &entries,
                                                const QString &keyword, const QDate &from, const QDate &to, int lowest,
                                                int highest)
{
    QWidget *owner = parentWidget();
    QProgressDialog progress(owner ? owner->window() : nullptr);
    progress.setCancelButton(nullptr);
    progress.setLabelText(tr("Pollwick is generating chart now... please wait..."));
    progress.setRange(0, 0);
    progress.setWindowModality(Qt::WindowModal);
    progress.setWindowTitle(tr("Generating Chart"));
    progress.setAutoClose(true);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([&progress] {
        QApplication::restoreOverrideCursor();
        progress.close();
    });

    clearLines();
    startChart(from, to, lowest, highest);
    SqlDb *db = SqlDb::instance();
    QSqlQuery query(db->database());
    const bool canQuery = prepareCheckQuery(query);
    const QString fromText = from.toString(RankSchema::dayFormat);
    const QString lastDay = to.toString(RankSchema::dayFormat);
    const QString toText = to.addDays(1).toString(RankSchema::dayFormat);
    // Each profile's chosen entries with checks in the period, in the order
    // they first appear in its rows.
    QList<QList<QPair<QString, QString>>> shown;
    int rows = 0;
    for (const QString &profileUrl : profileUrls) {
        QObject records;
        QList<QPair<QString, QString>> keys;
        for (const EngineItem *row : db->getKeywordRecordsInRange(profileUrl, keyword, fromText, toText, &records)) {
            if (rows++ % kRowsPerEventRound == 0) {
                QCoreApplication::processEvents();
                // The owner cleared the scene meanwhile: this chart is gone.
                if (!m_legend)
                    return;
            }
            const QPair<QString, QString> key{row->engineName, row->language};
            if (entries.contains(row->engineName + QLatin1Char('_') + row->language) && !keys.contains(key))
                keys.append(key);
        }
        shown.append(keys);
    }
    // Lines of one profile keep its engines' colours; lines of several get a
    // colour each, so the profiles can be told apart.
    m_compareProfiles =
        std::count_if(shown.cbegin(), shown.cend(), [](const auto &keys) { return !keys.isEmpty(); }) > 1;
    if (!m_compareProfiles) {
        for (qsizetype p = 0; p < shown.size(); ++p) {
            QStringList chosen;
            for (const QPair<QString, QString> &key : shown.at(p))
                chosen.append(key.first + QLatin1Char('_') + key.second);
            reserveStoredColors(profileUrls.at(p), chosen);
        }
    }
    for (qsizetype p = 0; p < shown.size(); ++p) {
        const QString &profileUrl = profileUrls.at(p);
        QList<KeywordLine *> made;
        EntryLines lines;
        for (const QPair<QString, QString> &key : shown.at(p)) {
            const QString entry = key.first + QLatin1Char('_') + key.second;
            const QColor color = lineColor(key.first, entry, profileUrl);
            KeywordLine *line = makeLine(entry, color, tr("%1(%2_%3)"), {profileUrl, key.first, key.second});
            made.append(line);
            lines[key].append(line);
        }
        if (canQuery && !made.isEmpty()) {
            const QHash<QString, QString> dayNotes =
                layoutUsable() ? db->getNotesInRange(profileUrl, fromText, lastDay) : QHash<QString, QString>();
            addCheckPoints(query, profileUrl, keyword, lines, dayNotes, true);
        }
        for (KeywordLine *line : std::as_const(made))
            finishLine(line);
    }
    endChart();
}
