#pragma once

#include <QColor>
#include <QDate>
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

class Keyword;
class KeywordNode;

// One line of the rank chart: the history of one catalogue entry, drawn as a
// straight path through its points (KeywordNode child items, which die with
// it) in the order they were added. Rank 1 lies near the top of the plot and
// ranks grow downward; a point of rank 0 (not found) sits one rank step below
// the highest rank of the axis.
//
// Its shape is a small fixed rectangle at its origin, so the line itself
// almost never takes the mouse; its bounding rectangle covers the whole path,
// so a repaint of any part of the chart draws the line whole.
class KeywordLine final : public QGraphicsObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordLine)

public:
    explicit KeywordLine(QGraphicsItem *parent = nullptr);
    ~KeywordLine() override;

    // The catalogue entry of the line, "Google_USA_English".
    QString engineKey() const { return m_engineKey; }
    void setEngineKey(const QString &key) { m_engineKey = key; }
    void setDateRange(const QDate &from, const QDate &to);
    QDate fromDate() const { return m_from; }
    QDate toDate() const { return m_to; }
    void setRankRange(int lowest, int highest);
    int lowestRank() const { return m_lowestRank; }
    int highestRank() const { return m_highestRank; }
    // The keyword of a keyword chart; held, never read.
    void setKeyword(Keyword *keyword);
    Keyword *keyword() const;
    // Whole pixels; adjustNodes stores the exact steps.
    void setXStep(int step) { m_xStep = step; }
    void setYStep(int step) { m_yStep = step; }
    qreal xStep() const { return m_xStep; }
    qreal yStep() const { return m_yStep; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal lineWidth() const { return m_width; }

    void addNode(KeywordNode *node);
    // Forgets the points without deleting them.
    void clearNodes();
    QList<KeywordNode *> nodes() const { return m_nodes; }

    // Stores the chart's layout and moves every point to its day and rank.
    void adjustNodes(int originX, int originY, int plotLeft, int plotTop, qreal xStep, qreal yStep);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPainterPath path() const;
    void updateBounds();

    QString m_engineKey{QLatin1String("")};
    QDate m_from;
    QDate m_to;
    int m_lowestRank = 0;
    int m_highestRank = 0;
    QPointer<Keyword> m_keyword;
    int m_originX = 0;
    int m_originY = 0;
    int m_plotLeft = 0;
    int m_plotTop = 0;
    qreal m_xStep = 0;
    qreal m_yStep = 0;
    QList<KeywordNode *> m_nodes;
    QSize m_size{10, 3};
    QColor m_color{Qt::red};
    qreal m_width = 1.0;
    QRectF m_pathBounds;
};
