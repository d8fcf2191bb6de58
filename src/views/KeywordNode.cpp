/*
 * Draws one dated rank as a point in a graphics scene and handles the mouse actions on it. Setters
 * fill in the data and adjustPosition turns day and rank into a place in the parent's coordinates;
 * paint then reads that state and also refreshes the tooltip. Size, note flag and placed label
 * together decide boundingRect, so code that changes one of them calls prepareGeometryChange
 * first. Menu choices and the public note slots meet in runNoteOperation, which reports a stored
 * change by signal and touches no member afterwards.
 */
#include "KeywordNode.h"

#include "ChartColors.h"
#include "ChartSupport.h"
#include "dialogs/DialogManageNote.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

namespace {

KeywordNode::NoteDialogFactory &noteDialogFactory()
{
    // One factory serves all points. It is built empty at the first call, and an empty one makes
    // runNoteOperation create a plain dialog.
    static KeywordNode::NoteDialogFactory factory;
    return factory;
}

} // namespace

KeywordNode::KeywordNode(QGraphicsItem *parent)
    : KeywordNode(Clock::today(), parent)
{}

KeywordNode::KeywordNode(const QDate &date, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_date(date)
{
    // The same opacity that setHovered(false) gives back when the mouse leaves.
    setOpacity(0.7);
    setAcceptHoverEvents(true);
}

KeywordNode::~KeywordNode() = default;

void KeywordNode::setNoteDialogFactory(NoteDialogFactory factory)
{
    noteDialogFactory() = std::move(factory);
}

void KeywordNode::setHasNote(bool on)
{
    if (on == m_hasNote)
        return;
    // Must run before the flag changes: the scene still needs the old rectangle, and boundingRect
    // grows by 3 pixels with a note.
    prepareGeometryChange();
    m_hasNote = on;
}

void KeywordNode::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// A null rectangle still counts as placed and hides the number, whereas clearRankLabel returns to
// the unplaced state, in which the number is drawn beside the disc.
void KeywordNode::setRankLabel(const QRectF &rect)
{
    prepareGeometryChange();
    m_labelPlaced = true;
    m_labelRect = rect;
    update();
}

void KeywordNode::clearRankLabel()
{
    if (!m_labelPlaced)
        return;
    prepareGeometryChange();
    m_labelPlaced = false;
    m_labelRect = QRectF();
}

QRectF KeywordNode::rankLabel() const
{
    if (m_rank == 0)
        return QRectF();
    if (m_labelPlaced)
        return m_labelRect;
    // Alone, the number's baseline starts at the disc's upper left.
    const QFontMetrics metrics(scene() ? scene()->font() : QFont());
    const int x0 = -(m_size.width() / 2);
    // Integer division drops the fraction: a height of 7 gives -3, then -1, and so a baseline of
    // -2. paint computes the same start point from y0, so the two must change together.
    const int baseline = -(m_size.height() / 2) / 2 - 1;
    return QRectF(x0, baseline - metrics.ascent(), metrics.horizontalAdvance(QString::number(m_rank)),
                  metrics.height());
}

QColor KeywordNode::rankLabelColor() const
{
    return ChartColors::readableOn(m_color);
}

void KeywordNode::adjustPosition(const QDate &from, int originX, int top, qreal xStep, qreal yStep)
{
    // Before truncation, a point 3 days after from with xStep 12.5 and originX 40 has x 77.5; rank
    // 5 with top 20 and yStep 4 has y 40. A date earlier than from gives a negative day count and
    // lies left of originX.
    setPos(ChartSupport::truncated(double(from.daysTo(m_date)) * xStep + originX),
           ChartSupport::truncated(top + double(m_rank) * yStep));
}

QRectF KeywordNode::boundingRect() const
{
    const int w = m_size.width();
    const int h = m_size.height();
    // A note square reaches 3 pixels further right and down than a disc; it
    // belongs to the point, so it is repainted with it.
    const int extra = m_hasNote ? 3 : 0;
    // At the normal size of 7 this is 7 by 7 pixels from (-3, -3), or 10 by 10 from the same
    // corner with a note.
    const QRectF point(-(w / 2), -(h / 2), w + extra, h + extra);
    // A placed rank number is part of the point's picture.
    return m_labelPlaced && !m_labelRect.isNull() ? point.united(m_labelRect) : point;
}

// Hover and clicks follow this disc even when a note square or a rank number is drawn, so the
// square's corners and the number do not react to the mouse.
QPainterPath KeywordNode::shape() const
{
    const int w = m_size.width();
    const int h = m_size.height();
    QPainterPath path;
    path.addEllipse(QRectF(-(w / 2), -(h / 2), w, h));
    return path;
}

QString KeywordNode::toolTipText() const
{
    // Texts of profiles, notes and rank rows come from users and files: they
    // are escaped before going into the rich-text tooltip.
    const QString rankText =
        m_rank == 0 ? tr("Not in %1").arg(ProgramOptions::instance()->getResultDepth()) : QString::number(m_rank);
    QString heading = m_engineName.toHtmlEscaped();
    if (m_showProfile)
        heading = tr("%1: ").arg(m_profileUrl.toHtmlEscaped()) + heading;
    const QString dateText = m_date.toString(QStringLiteral("MM-dd-yyyy"));
    // The four texts go in with a single arg call, which replaces all markers in one pass. With
    // chained calls, a "%2" inside a profile URL or engine name would be taken for a marker.
    QString text =
        tr("<h5 align=\"center\"><font color=\"blue\">%3(%4)</font></h5><br><b>Rank:</b> %1<br><b>Date:</b> %2")
            .arg(rankText, dateText, heading, m_area.toHtmlEscaped());
    // An average point has no note line, just as its menu offers no note actions.
    if (!m_isAverage) {
        if (m_hasNote)
            text += tr("<br><b>Note:</b> %1").arg(m_note.toHtmlEscaped());
        else
            text += tr("<br><b>Note:</b> Right click to add note for this node!");
    }
    return text;
}

void KeywordNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Setters such as setRank and setNote schedule no repaint, so what they change reaches the
    // tooltip at the next paint.
    setToolTip(toolTipText());

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    const int w = m_size.width();
    const int h = m_size.height();
    const int x0 = -(w / 2);
    const int y0 = -(h / 2);
    // The coloured shape starts one pixel inside the white one, which leaves a white rim. For
    // width 7, white starts at -3 and is 7 wide, colour starts at -2 and is 5 wide; with a note
    // the widths are 10 and 8.
    const int xi = (2 - w) / 2;
    const int yi = (2 - h) / 2;
    if (m_hasNote) {
        painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter->drawRect(QRect(x0, y0, w + 3, h + 3));
        painter->setBrush(QBrush(m_color, Qt::SolidPattern));
        painter->drawRect(QRect(xi, yi, w + 1, h + 1));
    } else {
        painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter->drawEllipse(QRect(x0, y0, w, h));
        painter->setBrush(QBrush(m_color, Qt::SolidPattern));
        painter->drawEllipse(QRect(xi, yi, w - 2, h - 2));
    }
    if (m_rank != 0 && ProgramOptions::instance()->getIsShowRankNumberInGraph()) {
        painter->setPen(rankLabelColor());
        if (!m_labelPlaced) {
            painter->drawText(QPoint(x0, y0 / 2 - 1), QString::number(m_rank));
        } else if (!m_labelRect.isNull()) {
            // Placed in the scene's font, so drawn in it.
            if (scene())
                painter->setFont(scene()->font());
            painter->drawText(m_labelRect, Qt::AlignCenter, QString::number(m_rank));
        }
    }
}

void KeywordNode::setHovered(bool on)
{
    setOpacity(on ? 1.0 : 0.7);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Has to come before the new size, since boundingRect and shape both depend on it. The disc of
    // 14 contains the disc of 7, so a point that grows under the mouse keeps the hover.
    prepareGeometryChange();
    m_size = on ? QSize(14, 14) : QSize(7, 7);
    update();
    if (QGraphicsItem *line = parentItem())
        line->update();
}

void KeywordNode::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    setHovered(true);
}

void KeywordNode::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    setHovered(false);
}

// The empty body leaves the press accepted, which makes this point the mouse grabber; the base
// class would ignore the press for an item that is neither movable nor selectable.
void KeywordNode::mousePressEvent(QGraphicsSceneMouseEvent *)
{}

void KeywordNode::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseReleaseEvent(event);
}

void KeywordNode::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseDoubleClickEvent(event);
}

QVariant KeywordNode::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsObject::itemChange(change, value);
}

void KeywordNode::timerEvent(QTimerEvent *event)
{
    if (m_zoomTimer != 0 && event->timerId() == m_zoomTimer) {
        prepareGeometryChange();
        update();
        return;
    }
    QGraphicsObject::timerEvent(event);
}

void KeywordNode::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // Only the mouse opens the menu; a menu asked for from the keyboard shows
    // nothing.
    if (event->reason() != QGraphicsSceneContextMenuEvent::Mouse) {
        // An ignored event goes on to the items beneath this one.
        event->ignore();
        return;
    }
    event->accept();
    QMenu menu;
    // Actions that are not offered stay null. The test for a null choice must therefore come
    // before the comparisons, or closing the menu of an ordinary point would match refresh.
    QAction *refresh = nullptr;
    QAction *add = nullptr;
    QAction *edit = nullptr;
    QAction *remove = nullptr;
    if (m_isAverage) {
        refresh = menu.addAction(QStringLiteral("Refresh Keywords By Rank Range"));
    } else if (m_hasNote) {
        edit = menu.addAction(tr("Edit Note"));
        remove = menu.addAction(tr("Remove Note"));
    } else {
        add = menu.addAction(tr("Add Note"));
    }
    QAction *chosen = execMenu(&menu, event->screenPos());
    // The action runs once the menu is closed. It may lead the chart's owner
    // to rebuild the chart, deleting this point: nothing here touches it after.
    if (!chosen)
        return;
    if (chosen == refresh)
        slotShowTopKeywordsData();
    else if (chosen == add)
        addNote();
    else if (chosen == edit)
        editNote();
    else if (chosen == remove)
        deleteNote();
}

void KeywordNode::runNoteOperation(NoteOperation operation)
{
    // The inner block destroys the dialog before any signal goes out, so no dialog is left open
    // over a chart that a receiver rebuilds.
    bool stored = false;
    {
        std::unique_ptr<DialogManageNote> dialog =
            noteDialogFactory() ? noteDialogFactory()() : std::make_unique<DialogManageNote>();
        // A factory may return no dialog; the operation then ends without a signal.
        if (!dialog)
            return;
        // Type, profile and day are set first because the operation below works on the dialog's
        // current selection.
        dialog->setNoteType(QStringLiteral("Profile"));
        dialog->setCurrentProfile(m_profileUrl);
        dialog->setSelectedDate(m_date);
        switch (operation) {
        case NoteOperation::Add:
            stored = dialog->addProfileNote();
            break;
        case NoteOperation::Edit:
            stored = dialog->editProfileNote();
            break;
        case NoteOperation::Remove:
            stored = dialog->removeProfileNote();
            break;
        }
        // The dialog's result is not read: the change is already stored, so the signal follows
        // however the dialog is closed.
        if (stored)
            execDialog(dialog.get());
    }
    if (!stored)
        return;
    // The last use of this point: the receiver may delete it.
    switch (operation) {
    case NoteOperation::Add:
        emit noteAdded();
        break;
    case NoteOperation::Edit:
        emit noteEdited();
        break;
    case NoteOperation::Remove:
        emit noteRemoved();
        break;
    }
}

// The three note slots check neither isAverage nor hasNote. contextMenuEvent makes that choice, so
// other callers must make it themselves.
void KeywordNode::addNote()
{
    runNoteOperation(NoteOperation::Add);
}

void KeywordNode::deleteNote()
{
    runNoteOperation(NoteOperation::Remove);
}

void KeywordNode::editNote()
{
    runNoteOperation(NoteOperation::Edit);
}

void KeywordNode::showNoteContent()
{
    QMessageBox::information(nullptr, tr("Note Content"),
                             tr("<b>Update time</b>: %1<br><br><b>Content</b>: %2")
                                 .arg(m_updateTime.toHtmlEscaped(), m_note.toHtmlEscaped()),
                             QMessageBox::Ok);
}

void KeywordNode::slotShowTopKeywordsData()
{
    // Name and area are joined by an underscore; an empty area still leaves the underscore at the
    // end.
    emit showTopKeywordsData(m_profileUrl, m_engineName + QLatin1Char('_') + m_area, m_date);
}

void KeywordNode::setFrame(int frame)
{
    // Doubles the point, then scales it about its centre.
    const QPointF centre = boundingRect().center();
    // Frame 0 gives 1, frame 1250 gives 2; with the fixed doubling below, the point is drawn at 2
    // and 4 times its size.
    const qreal scale = frame / 1250.0 + 1;
    // QTransform applies the call made last to a coordinate first, so the order of these lines
    // matters. With centre 0.5 and scale 2, x = 4 becomes 7.5 about the centre and then 15 by the
    // doubling, while the centre itself moves to 1.
    QTransform transform;
    transform.scale(2, 2);
    transform.translate(centre.x(), centre.y());
    transform.scale(scale, scale);
    transform.translate(-centre.x(), -centre.y());
    // Replaces the previous transform, so successive frames do not add up.
    setTransform(transform);
}
