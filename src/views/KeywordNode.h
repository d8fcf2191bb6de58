#pragma once

#include <QColor>
#include <QDate>
#include <QGraphicsObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class DialogManageNote;

// One point of a chart line: the rank of one day. A child item of its
// KeywordLine, which owns it. It shows its data as a tooltip (rebuilt at every
// paint, so the "Not in %1" text follows the result depth of that moment),
// grows under the mouse, is a square instead of a disc when its day has a note
// and, while the setting isShowRankNumberInGraph is on, draws its rank number
// (never for rank 0, not found) where its chart placed it, in its own colour
// darkened until it reads on the white plot.
//
// Its mouse menu offers, on an average point, "Refresh Keywords By Rank Range"
// (emits showTopKeywordsData), and otherwise the profile note of the point's
// day: "Add Note", or "Edit Note" and "Remove Note". A note action runs the
// notes dialog's operation and, only when that stored a change, shows the
// dialog and then emits noteAdded, noteEdited or noteRemoved. That emit is the
// point's last act: the receiver may rebuild the chart and so delete the point.
class KeywordNode final : public QGraphicsObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordNode)

public:
    explicit KeywordNode(QGraphicsItem *parent = nullptr);
    // A point of that day (the series make thousands: no clock read each).
    KeywordNode(const QDate &date, QGraphicsItem *parent);
    ~KeywordNode() override;

    // Where the note actions get their notes dialog; an empty function goes
    // back to a plain DialogManageNote without parent. Tests hand in dialogs
    // that record the operation they were asked for.
    using NoteDialogFactory = std::function<std::unique_ptr<DialogManageNote>()>;
    static void setNoteDialogFactory(NoteDialogFactory factory);

    bool isAverage() const { return m_isAverage; }
    void setIsAverage(bool on) { m_isAverage = on; }
    int rank() const { return m_rank; }
    void setRank(int rank) { m_rank = rank; }
    QDate date() const { return m_date; }
    void setDate(const QDate &date) { m_date = date; }
    bool showProfile() const { return m_showProfile; }
    // The tooltip heading starts with the profile URL (one keyword across
    // profiles).
    void setShowProfile() { m_showProfile = true; }
    QString note() const { return m_note; }
    void setNote(const QString &note) { m_note = note; }
    bool hasNote() const { return m_hasNote; }
    void setHasNote(bool on);
    QString profileUrl() const { return m_profileUrl; }
    void setProfileUrl(const QString &url) { m_profileUrl = url; }
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword) { m_keyword = keyword; }
    QString engineName() const { return m_engineName; }
    void setEngineName(const QString &name) { m_engineName = name; }
    QString area() const { return m_area; }
    void setArea(const QString &area) { m_area = area; }
    QString updateTime() const { return m_updateTime; }
    void setUpdateTime(const QString &time) { m_updateTime = time; }
    QSize pointSize() const { return m_size; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The chart's place for the rank number, in item coordinates; a null
    // rectangle leaves the number out (no room). A number never placed, or
    // placed again after clearRankLabel, stands at the point's upper left.
    void setRankLabel(const QRectF &rect);
    void clearRankLabel();
    // Where the number is drawn while rank numbers are on (a null rectangle
    // when none is), and in which colour.
    QRectF rankLabel() const;
    QColor rankLabelColor() const;

    // Places the point by the x rule of KeywordLine::adjustNodes and at
    // top + rank * yStep, with no place of its own for rank 0.
    void adjustPosition(const QDate &from, int originX, int top, qreal xStep, qreal yStep);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void showRankInfo();
    void showProfileTopDetails();
    void noteAdded();
    void noteEdited();
    void noteRemoved();
    void noteMe(const QString &note, const QString &profileUrl, const QString &keyword, const QString &engineName,
                const QString &area, const QString &updateTime);
    void showTopKeywordsData(const QString &profileUrl, const QString &engineId, const QDate &date);

public slots:
    void addNote();
    void deleteNote();
    void editNote();
    void showNoteContent();
    void slotShowTopKeywordsData();
    void setFrame(int frame);

protected:
    void timerEvent(QTimerEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    enum class NoteOperation { Add, Edit, Remove };
    void runNoteOperation(NoteOperation operation);
    QString toolTipText() const;
    void setHovered(bool on);

    bool m_isAverage = false;
    int m_rank = 0;
    QDate m_date;
    bool m_showProfile = false;
    QString m_note{QLatin1String("")};
    bool m_hasNote = false;
    QString m_profileUrl;
    QString m_keyword;
    QString m_engineName;
    QString m_area;
    QString m_updateTime;
    QSize m_size{7, 7};
    QColor m_color{Qt::blue};
    bool m_labelPlaced = false;
    QRectF m_labelRect;
    // The zoom animation's timer; nothing starts it.
    int m_zoomTimer = 0;
};
