/*
 * Decides which widgets count as panel widgets and gives those their own metrics, hints, size
 * limits and pictures, leaving the rest to the wrapped base style. The metric, size and hint
 * overrides ask the base style first, then replace its answer if the panel test or a dynamic
 * property calls for it. The panel test climbs the parent chain on each call, so those answers
 * follow reparenting and property changes. What polish sets on a widget is instead applied only
 * when Qt polishes it.
 */
#include "ManhattanStyle.h"

#include "ManhattanStylePrivate.h"
#include "PanelStyle.h"
#include "platform/Logging.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

QStyle *createBaseStyle(const QString &name)
{
    if (QStyle *style = QStyleFactory::create(name))
        return style;
    qCWarning(lcStyle) << "no widget style named" << name << "- the panel style wraps Fusion instead";
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

bool hasTrueProperty(const QWidget *widget, const char *name)
{
    // An unset property reads as an invalid QVariant, whose toBool is false, so an unmarked widget
    // answers like a null one.
    return widget && widget->property(name).toBool();
}

// Read once per process, on first request.
const QPixmap &closeButtonPixmap()
{
    // Loading waits for the first call because a QPixmap needs the application object. The pixmap
    // is never deleted, so no destructor runs after that object is gone.
    static const QPixmap *pixmap = new QPixmap(QStringLiteral(":/core/images/closebutton.png"));
    return *pixmap;
}

const QPixmap &extensionPixmap()
{
    static const QPixmap *pixmap = new QPixmap(QStringLiteral(":/core/images/extension.png"));
    return *pixmap;
}

} // namespace

ManhattanStylePrivate::ManhattanStylePrivate(QStyle *base)
    : baseStyle(base)
    , lineEditImage(QStringLiteral(":/core/images/inputfield.png"))
    , lineEditDisabledImage(QStringLiteral(":/core/images/inputfield_disabled.png"))
{}

ManhattanStyle::ManhattanStyle(const QString &baseStyleName)
    : QProxyStyle(createBaseStyle(baseStyleName))
    , d(new ManhattanStylePrivate(baseStyle()))
{}

ManhattanStyle::~ManhattanStyle()
{
    delete d;
}

bool ManhattanStyle::isStyleEnabled(const QWidget *widget)
{
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        if (hasTrueProperty(p, "_q_custom_style_disabled"))
            return false;
    }
    return true;
}

// The nearest match going up decides. A bar that is switched off does not end the search: a
// "panelwidget" mark on it or further up still makes the widget a panel widget. The switch is
// tested from the bar upwards, not on the widgets inside it. Null gives false.
bool ManhattanStyle::isPanelWidget(const QWidget *widget)
{
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        if ((qobject_cast<const QToolBar *>(p) || qobject_cast<const QMenuBar *>(p)) && isStyleEnabled(p))
            return true;
        if (hasTrueProperty(p, "panelwidget"))
            return true;
    }
    return false;
}

QPalette ManhattanStyle::panelPalette(const QPalette &palette)
{
    QPalette result = palette;
    const QColor foreground = PanelStyle::panelForegroundColor();
    result.setColor(QPalette::All, QPalette::WindowText, foreground);
    result.setColor(QPalette::All, QPalette::ButtonText, foreground);
    const QColor disabled(255, 255, 255, 100);
    // Must follow the QPalette::All calls, which also write the disabled group and would overwrite
    // the alpha of 100.
    result.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    result.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return result;
}

// The base style goes first so that the settings below have the last word. A "panelwidget" mark
// set after this call has no effect here until the widget is polished again. The first matching
// branch wins: a tool button also marked "panelwidget_singlerow" gets the maximum of 56, not the
// fixed 58.
void ManhattanStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (!isPanelWidget(widget))
        return;
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    if (qobject_cast<QToolButton *>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setMaximumHeight(56);
    } else if (qobject_cast<QLineEdit *>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setMaximumHeight(22);
    } else if (qobject_cast<QLabel *>(widget)) {
        widget->setPalette(panelPalette(widget->palette()));
    } else if (qobject_cast<QToolBar *>(widget) || hasTrueProperty(widget, "panelwidget_singlerow")) {
        widget->setFixedHeight(58);
    } else if (qobject_cast<QComboBox *>(widget)) {
        widget->setMaximumHeight(22);
        widget->setAttribute(Qt::WA_Hover);
    }
}

void ManhattanStyle::unpolish(QWidget *widget)
{
    QProxyStyle::unpolish(widget);
    if (!isPanelWidget(widget))
        return;
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, false);
    if (qobject_cast<QTabBar *>(widget) || qobject_cast<QToolBar *>(widget) || qobject_cast<QComboBox *>(widget))
        widget->setAttribute(Qt::WA_Hover, false);
}

int ManhattanStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Asks the base style directly; going through proxy() would lead back into this method without
    // end.
    const int base = baseStyle()->pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuBarPanelWidth:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
        return isPanelWidget(widget) ? 0 : base;
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
    case PM_MenuBarHMargin:
    case PM_ToolBarFrameWidth:
        return isPanelWidget(widget) ? 1 : base;
    case PM_ToolBarIconSize:
        return isPanelWidget(widget) ? 16 : base;
    case PM_DefaultFrameWidth:
        return qobject_cast<const QLineEdit *>(widget) && isPanelWidget(widget) ? 1 : base;
    // This mark counts only on the widget itself; its parents are not searched.
    case PM_SplitterWidth:
        return hasTrueProperty(widget, "minisplitter") ? 1 : base;
    default:
        return base;
    }
}

QSize ManhattanStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                       const QWidget *widget) const
{
    const QSize base = baseStyle()->sizeFromContents(type, option, size, widget);
    if (type == CT_Splitter && hasTrueProperty(widget, "minisplitter"))
        return QSize(1, 1);
    // Only the width grows: a base size of 80 x 20 becomes 94 x 20.
    if (type == CT_ComboBox && isPanelWidget(widget))
        return base + QSize(14, 0);
    return base;
}

int ManhattanStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    const int base = baseStyle()->styleHint(hint, option, widget, returnData);
    if (hint == SH_EtchDisabledText && isPanelWidget(widget))
        return 0;
    if (hint == SH_ItemView_PaintAlternatingRowColorsForEmptyArea && hasTrueProperty(widget, "AlternateEmpty"))
        return 1;
    return base;
}

QPixmap ManhattanStyle::standardPixmap(StandardPixmap kind, const QStyleOption *option, const QWidget *widget) const
{
    // A null widget passes this test, so a caller that names no widget gets the panel pictures.
    if (widget && !isPanelWidget(widget))
        return baseStyle()->standardPixmap(kind, option, widget);
    switch (kind) {
    case SP_TitleBarCloseButton:
        return closeButtonPixmap();
    case SP_ToolBarHorizontalExtensionButton:
        return extensionPixmap();
    default:
        return baseStyle()->standardPixmap(kind, option, widget);
    }
}

QIcon ManhattanStyle::standardIcon(StandardPixmap kind, const QStyleOption *option, const QWidget *widget) const
{
    // Goes through standardPixmap so that icon and pixmap agree; off a panel the icon therefore
    // wraps the base style's pixmap.
    if (kind == SP_TitleBarCloseButton || kind == SP_ToolBarHorizontalExtensionButton)
        return QIcon(standardPixmap(kind, option, widget));
    return baseStyle()->standardIcon(kind, option, widget);
}

int ManhattanStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                  Qt::Orientation orientation, const QStyleOption *option, const QWidget *widget) const
{
    return baseStyle()->layoutSpacing(control1, control2, orientation, option, widget);
}
