// Complex controls on panels: tool buttons and combo boxes.
#include "ManhattanStyle.h"

#include "PanelStyle.h"

#include <QPainter>
#include <QStyleOption>

using namespace PanelStyle;

void ManhattanStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    // Widgets outside the panels get the base style's look unchanged, and so do the panel controls
    // that have no case below.
    if (!isPanelWidget(widget)) {
        baseStyle()->drawComplexControl(control, option, painter, widget);
        return;
    }
    switch (control) {
    case CC_ToolButton:
        drawToolButton(option, painter, widget);
        break;
    case CC_ComboBox:
        drawComboBox(option, painter, widget);
        break;
    default:
        baseStyle()->drawComplexControl(control, option, painter, widget);
        break;
    }
}

// Draws from back to front: button panel, focus outline, label, then the menu part or a small
// arrow. The panel goes through drawPrimitive, where a change of hover can start a cross-fade; the
// label is drawn after it, so the fade stays behind the text and icon.
void ManhattanStyle::drawToolButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (!button)
        return;
    const QRect buttonRect = subControlRect(CC_ToolButton, button, SC_ToolButton, widget);
    const QRect menuRect = subControlRect(CC_ToolButton, button, SC_ToolButtonMenu, widget);

    // A press sinks only the part it is on: Qt marks the whole option sunken
    // and names the pressed part among the active sub-controls.
    State buttonState = button->state & ~State_Sunken;
    // An auto-raise button counts as raised only under the pointer. menuState is copied after this
    // step, so an idle flat button gets no dividing line beside its menu arrow either, unless it
    // is on.
    if ((buttonState & State_AutoRaise) && !(buttonState & State_MouseOver))
        buttonState &= ~State_Raised;
    State menuState = buttonState;
    if (button->state & State_Sunken) {
        if (button->activeSubControls & SC_ToolButton)
            buttonState |= State_Sunken;
        if (button->activeSubControls & SC_ToolButtonMenu)
            menuState |= State_Sunken;
    }

    // One option serves both parts, so its rectangle and state must be set again before each use.
    QStyleOption tool(0);
    tool.palette = button->palette;
    if (button->subControls & SC_ToolButton) {
        tool.rect = buttonRect;
        tool.state = buttonState;
        drawPrimitive(PE_PanelButtonTool, &tool, painter, widget);
    }

    if (button->state & State_HasFocus) {
        painter->save();
        QColor focus = panelForegroundColor();
        focus.setAlpha(120);
        painter->setPen(QPen(focus, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(button->rect.adjusted(2, 2, -2, -2));
        painter->restore();
    }

    // A copy of the caller's option, so that text, icon and features carry over while the palette
    // and the rectangle are replaced.
    QStyleOptionToolButton label = *button;
    label.palette = panelPalette(button->palette);
    const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = buttonRect.adjusted(frame, frame, -frame, -frame);
    drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if (button->subControls & SC_ToolButtonMenu) {
        tool.state = menuState;
        tool.rect = menuRect.adjusted(1, 1, -1, -1);
        if (menuState & (State_Sunken | State_On | State_Raised)) {
            painter->save();
            painter->setPen(Qt::gray);
            painter->drawLine(tool.rect.topLeft(), tool.rect.bottomLeft());
            if (menuState & State_Sunken)
                painter->fillRect(tool.rect.adjusted(0, -1, 1, 1), QColor(0, 0, 0, 50));
            else if (menuState & State_MouseOver)
                painter->fillRect(tool.rect.adjusted(0, -1, 1, 1), QColor(255, 255, 255, 50));
            painter->restore();
        }
        // The arrow sits further in than the shading: a menu part 16 pixels wide shrinks to 14 for
        // the shading and to 10 here.
        tool.rect = tool.rect.adjusted(2, 2, -2, -2);
        drawPrimitive(PE_IndicatorArrowDown, &tool, painter, widget);
    } else if (button->features & QStyleOptionToolButton::HasMenu) {
        const QRect inner = button->rect.adjusted(1, 1, -1, -1);
        QStyleOptionToolButton arrow = *button;
        arrow.palette = panelPalette(button->palette);
        // A button with a menu but no separate menu part gets a small corner arrow. For a 24 by 24
        // button at the origin, inner.right() is 22 and inner.height() is 22, so the arrow covers
        // x 15 to 20 and y 14 to 19.
        arrow.rect = QRect(inner.right() - 7, inner.height() - 8, 6, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
}

// Draws the separator lines, the panel and the arrow or arrows. Icon and text are the work of
// drawComboBoxLabel.
void ManhattanStyle::drawComboBox(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!combo)
        return;
    painter->save();
    const QRect r = combo->rect;
    const bool empty = combo->currentText.isEmpty() && combo->currentIcon.isNull();
    const bool reverse = combo->direction == Qt::RightToLeft;

    QLinearGradient separator(r.topRight(), r.bottomRight());
    separator.setColorAt(0, QColor(255, 255, 255, 20));
    separator.setColorAt(0.4, QColor(255, 255, 255, 60));
    separator.setColorAt(0.7, QColor(255, 255, 255, 50));
    separator.setColorAt(1, QColor(255, 255, 255, 40));
    painter->setPen(QPen(separator, 0));
    painter->drawLine(r.topRight(), r.bottomRight());
    // Setting a colour at a position that already has one replaces it, so the same gradient now
    // gives the dark line. The light line is already drawn and does not change.
    separator.setColorAt(0, QColor(0, 0, 0, 30));
    separator.setColorAt(0.4, QColor(0, 0, 0, 70));
    separator.setColorAt(0.7, QColor(0, 0, 0, 70));
    separator.setColorAt(1, QColor(0, 0, 0, 40));
    painter->setPen(QPen(separator, 0));
    if (reverse)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    else
        painter->drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());

    // An empty combo box looks disabled and unpressed, whatever its state.
    const State emptyMask = ~(State_Enabled | State_Sunken);
    QStyleOption panel = *combo;
    // Without State_Enabled the panel gets no hover shading, and the arrow, masked the same way
    // below, takes the palette's Mid colour. Without State_Sunken neither reacts to a press.
    if (empty)
        panel.state &= emptyMask;
    painter->save();
    // The clip leaves out the two rightmost columns, where both lines of a left-to-right box lie,
    // so the panel's shading does not paint over them.
    painter->setClipRect(r.adjusted(0, 0, -2, 0));
    drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    painter->restore();

    const int left = reverse ? r.left() : r.right() - 12;
    const int right = reverse ? r.left() + 12 : r.right();
    const int middle = (left + right) / 2;
    const int centreLine = (r.top() + r.bottom()) / 2;
    // For a left-to-right box of 100 by 24 at the origin, left is 87, right 99, middle 93 and
    // centreLine 11, so the arrow rectangle starts at (87, 8).
    QRect arrowRect(reverse ? middle + 6 : middle - 6, centreLine - 3, 9, 9);
    if (combo->state & State_On)
        arrowRect.translate(baseStyle()->pixelMetric(PM_ButtonShiftHorizontal, combo, widget),
                            baseStyle()->pixelMetric(PM_ButtonShiftVertical, combo, widget));

    QStyleOptionComboBox arrow = *combo;
    arrow.rect = arrowRect;
    if (empty)
        arrow.state &= emptyMask;
    // Where the style hint asks for a popup list, the box shows a pair of arrows. The translations
    // add up: the first arrow is 3 pixels above the centre position, and moving 6 down from there
    // puts the second 3 below it.
    if (styleHint(SH_ComboBox_Popup, combo, widget)) {
        arrow.rect.translate(0, -3);
        drawPrimitive(PE_IndicatorArrowUp, &arrow, painter, widget);
        arrow.rect.translate(0, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    } else {
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    painter->restore();
}
