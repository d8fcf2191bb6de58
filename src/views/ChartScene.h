#pragma once

#include "ChartColors.h"

#include <QColor>
#include <QDate>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

class ChartEngineColor;
class ChartEngineSign;
class Keyword;
class KeywordLine;
class KeywordProject;
class QFontMetrics;
class QProgressDialog;
class QSqlQuery;
class QWidget;

// The rank-history chart: a scene that paints its own frame (white plot, grey
// bands, the captions "Rank" and "Date", a rank scale, a date scale and a
// grid) under its items: one KeywordLine per catalogue entry with its points,
// the engine watermark and the colour legend.
//
// Owners (the main window, the history, statistics and comparison dialogs,
// the report generator) set the period kind and the largest rank when they
// change, empty the scene with QGraphicsScene::clear before each chart, then
// call one generator with the period's first and last day and the rank bounds
// (0 and the result depth); afterwards they may call showEngineLine,
// showAllEngineLines, hideLegend or toImage. A view (ChartView) keeps the
// scene as large as itself; the report generator sets the size itself.
//
// The legend lies below the date axis, outside the plot, and takes the rows
// its entries need (up to a third of the chart's height): the plot shrinks to
// make room for it and grows back while it is hidden. Rank numbers of the
// scale that would touch one another are left out (ticks stay), round tens
// first kept. Dates of the date scale that would touch are left out too:
// every n-th is written, so they stay evenly spaced (ticks and grid stay).
// Rank numbers beside the points (setting isShowRankNumberInGraph) are placed
// where they cover no other number and no other point, or left out.
//
// Default line colours keep apart (ChartColors): a palette colour too close
// to one already in the chart is passed over. One profile's charts use its
// engines' palettes and its stored colours; the chart of one keyword across
// several profiles gives every line its own colour of a palette of distinct
// hues, keeping a profile's stored colour only where it stands apart.
//
// The scene holds guarded references to its watermark, legend and lines, so
// calls between an owner's clear and the next generation leave the missing
// items alone. A period whose last day lies before its first, or a scale
// without ranks (largest rank 0), gives the frame without scales, grid or
// points.
//
// The generators only read the rank database. The average charts and the
// cross-profile chart show a modal progress dialog and let pending events run
// while they work; a clear by the owner meanwhile ends the generation.
class ChartScene final : public QGraphicsScene
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartScene)

public:
    explicit ChartScene(QObject *parent = nullptr);
    ~ChartScene() override;

    // ChartRange: which days get a date label and a vertical grid line. Kept
    // for the next paint; no repaint.
    void setChartRange(int kind);
    int chartRange() const { return m_chartRange; }
    // The largest rank of the scale (the result depth); repaints.
    void setMaxRank(int rank);
    int maxRank() const { return m_maxRank; }
    int minRank() const { return m_minRank; }
    // The period, both days included; the generators set it.
    void setDateRange(const QDate &from, const QDate &to);
    QDate fromDate() const { return m_fromDate; }
    QDate toDate() const { return m_toDate; }
    qint64 dayCount() const { return m_dayCount; }
    // The scene rectangle becomes (0, 0, size); the watermark, the legend and
    // every point move with it.
    void setSceneSize(const QSize &size);
    QSize sceneSize() const { return m_sceneSize; }
    void setBandColor(const QColor &color) { m_bandColor = color; }

    // The scene at its size, 32-bit premultiplied; a null image before any
    // size was set.
    QImage toImage();
    void hideLegend();
    // Shows only the lines of that catalogue entry ("Google_USA_English"),
    // puts its engine name in the watermark and hides the legend.
    void showEngineLine(const QString &entry);
    void showAllEngineLines();

    // The current chart's items; none between an owner's clear and the next
    // generation.
    QList<KeywordLine *> lines() const;
    ChartEngineSign *watermark() const;
    ChartEngineColor *legend() const;

    // Layout: day i of the period lies at x = origin.x + i * xStep (truncated),
    // rank r at y = plotTopLeft.y + r * yStep. A step is 0 when the period or
    // the scale is empty.
    QPoint plotTopLeft() const { return m_plotTopLeft; }
    QPoint origin() const { return m_origin; }
    double xStep() const { return m_xStep; }
    double yStep() const { return m_yStep; }

    // What the frame paints: the days (0 is the first) with a date label, the
    // days with a vertical grid line (the day after the last one included),
    // the ranks with a label, the ranks with a dashed grid line, and whether
    // rank 10 has the green line.
    QList<int> dateLabelDays() const;
    QList<int> verticalGridDays() const;
    QList<int> rankLabels() const;
    // The labelled days whose dates are written: every n-th of them, the least
    // n that keeps the dates apart in the scene's font, and none reaching past
    // the scene's sides.
    QList<int> dateTextDays() const;
    // Where the date of day i is written: the label box centred under its
    // tick, widened to the date's width in the scene's font.
    QRect dateLabelRect(int day) const;
    // The labelled ranks whose numbers are written: those that keep a line's
    // height apart in the scene's font.
    QList<int> rankNumbers() const;
    QList<int> dashedGridRanks() const;
    bool hasGreenLine() const;

signals:
    // Declared for owners that drew keyword lines on request; never emitted.
    void drawKeywordLine(Keyword *keyword, const QDate &from, const QDate &to, int lowest, int highest);
    // An average point's "Refresh Keywords By Rank Range": profile URL,
    // catalogue entry and day.
    void showTopKeywordsData(const QString &profileUrl, const QString &engineId, const QDate &date);
    // A point's note action stored a change of a profile note.
    void noteReactived();

public slots:
    // One keyword's checks per effective catalogue entry.
    void generateKeywordData(Keyword *keyword, const QDate &from, const QDate &to, int lowest, int highest);
    // Per catalogue entry of the profile, its keywords' average rank per day;
    // nothing but the watermark for a profile without keywords.
    void generateProfileData(KeywordProject *profile, const QDate &from, const QDate &to, int lowest, int highest);
    // The same for a profile URL, with a progress dialog; its points offer the
    // keywords behind an average (showTopKeywordsData).
    void generateProfileAverageData(const QString &profileUrl, const QDate &from, const QDate &to, int lowest,
                                    int highest);
    // One keyword in several profiles: one line per profile and chosen entry
    // that has checks in the period.
    void generateProfilesForSameKeyword(const QStringList &profileUrls, const QStringList &entries,
                                        const QString &keyword, const QDate &from, const QDate &to, int lowest,
                                        int highest);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private slots:
    void updateNoteInDb(const QString &note, const QString &profileUrl, const QString &keyword,
                        const QString &engineName, const QString &area, const QString &updateTime);

private:
    // The lines of one keyword in one profile, by the engine name and area of
    // their entry.
    using EntryLines = QHash<QPair<QString, QString>, QList<KeywordLine *>>;

    void runLayout(bool inset = true);
    // The layout again for a legend that changed, with everything on it.
    void relayout();
    int legendBand() const;
    void placeRankNumbers();
    bool layoutUsable() const;
    bool isDayMarked(const QDate &day) const;
    bool isRankLabelled(int rank) const;
    QString dateText(int day) const;
    QRect dateLabelRect(int day, const QFontMetrics &metrics) const;

    void clearLines();
    void startChart(const QDate &from, const QDate &to, int lowest, int highest);
    void endChart();
    // The legend names the line with the format filled with the parts.
    KeywordLine *makeLine(const QString &entry, const QColor &color, const QString &legendFormat,
                          const QStringList &legendParts);
    void finishLine(KeywordLine *line);
    void adjustLine(KeywordLine *line) const;
    void placeDecorations();
    QColor engineColor(const QString &engineName, const QString &entry);
    QColor storedColor(const QString &profileUrl, const QString &entry);
    void reserveStoredColors(const QString &profileUrl, const QStringList &entries);
    QColor lineColor(const QString &engineName, const QString &entry, const QString &profileUrl);
    void initPalettes();
    bool prepareCheckQuery(QSqlQuery &query) const;
    void addCheckPoints(QSqlQuery &query, const QString &profileUrl, const QString &keyword, const EntryLines &lines,
                        const QHash<QString, QString> &dayNotes, bool showProfile);
    void drawAverageLines(const QString &profileUrl, const QStringList &entries, bool pointsAsk,
                          QProgressDialog *progress);
    QWidget *parentWidget() const;

    QList<QPointer<KeywordLine>> m_lines;
    // Each line's name in the legend.
    QHash<const KeywordLine *, QString> m_legendNames;
    QPointer<ChartEngineSign> m_watermark;
    QPointer<ChartEngineColor> m_legend;
    int m_chartRange = 1;
    QSize m_sceneSize{-1, -1};
    QRectF m_sceneBounds;
    QColor m_backgroundColor{Qt::white};
    QColor m_gridColor{Qt::lightGray};
    QColor m_bandColor{QStringLiteral("#e4e4e4")};
    QColor m_dateAxisColor{Qt::black};
    QColor m_rankAxisColor{Qt::black};
    QDate m_fromDate;
    QDate m_toDate;
    qint64 m_dayCount = 0;
    int m_minRank = 0;
    int m_maxRank = 100;
    int m_rankSpan = 100;
    QPoint m_plotTopLeft;
    QPoint m_origin;
    double m_xStep = 0;
    double m_yStep = 0;
    // The generation's period and rank bounds, for its lines.
    QDate m_lineFrom;
    QDate m_lineTo;
    int m_lineLowest = 0;
    int m_lineHighest = 100;
    // Google, Yahoo, Bing, Ask, AOL.
    std::array<QList<QColor>, 5> m_palettes;
    std::array<int, 5> m_paletteNext{};
    // The colours of the current chart, and whether it compares profiles.
    ChartColors::Chooser m_colors;
    bool m_compareProfiles = false;
    // The profiles' stored colours by profile URL and entry, for this chart.
    QHash<QPair<QString, QString>, QColor> m_storedColors;
};
