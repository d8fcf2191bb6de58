#pragma once

#include <QProxyStyle>

class ManhattanStylePrivate;

// The animated panel style: it wraps a base style made by name through
// QStyleFactory and changes only the widgets on panels (tool bars, menu bars,
// what lies inside them and widgets marked "panelwidget"): blue gradient
// panels with white text, flat tool buttons that cross-fade between their
// states, line edits framed by a picture and small white arrows. Everything
// else, and every widget off a panel, is the base style's.
//
// The base style calls back through this style (QProxyStyle makes it the
// proxy), so a base-style element drawn inside a panel widget gets the panel
// versions of the metrics and arrows it asks for.
//
// No part of the program installs it; apply it with QApplication::setStyle
// or QWidget::setStyle.
class ManhattanStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManhattanStyle)

public:
    // A name QStyleFactory does not know falls back to "Fusion", with a warning.
    explicit ManhattanStyle(const QString &baseStyleName);
    ~ManhattanStyle() override;

    // The style's marker on the options of the first and last frame of a
    // cross-fade (the bit Qt otherwise names State_DownArrow): a tool-button
    // panel painted with it is static.
    static constexpr QStyle::StateFlag AnimationFrameFlag = QStyle::State_DownArrow;

    // A tool bar or menu bar that the style is not switched off for, or a
    // widget marked "panelwidget", or anything inside one of them.
    static bool isPanelWidget(const QWidget *widget);
    // False inside a widget whose "_q_custom_style_disabled" is true.
    static bool isStyleEnabled(const QWidget *widget);
    // White window and button text; white with alpha 100 when disabled.
    static QPalette panelPalette(const QPalette &palette);

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap kind, const QStyleOption *option,
                           const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap kind, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2, Qt::Orientation orientation,
                      const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

private:
    void drawToolButtonPanel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void startToolButtonFade(const QStyleOption *option, const QWidget *widget) const;
    void drawArrow(PrimitiveElement element, const QStyleOption *option, QPainter *painter) const;
    void drawToolBar(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawMenuBarItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawComboBoxLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawToolButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    void drawComboBox(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    ManhattanStylePrivate *d;
};
