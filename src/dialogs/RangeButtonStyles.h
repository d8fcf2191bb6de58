#pragma once

#include <QString>

// The looks of the period buttons ("7d" to "1y") of the statistics and
// comparison windows: every button, and the button of the period shown.
inline QString rangeButtonStyle()
{
    return QStringLiteral(
        "QToolButton{border: 1px solid #8f8f91;border-radius: 3px;background-color: qlineargradient(x1: 0, y1: 0, x2: "
        "0, y2: 1,stop: 0 #f6f7fa, stop: 1 #dadbde);}QToolButton[popupMode=\"1\"] {padding-right: "
        "20px;}QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, "
        "stop: 1 #f6f7fa);}");
}

inline QString rangeButtonHighlightStyle()
{
    return QStringLiteral(
        "QToolButton{border: 1px solid #8f8f91;border-radius: 3px;background-color: qlineargradient(x1: 0, y1: 0, x2: "
        "0, y2: 1,stop: 0 #fff, stop: 1 #36c);}QToolButton[popupMode=\"1\"] {padding-right: "
        "20px;}QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #36c, stop: "
        "1 #fff);}");
}
