#pragma once

#include "StyleAnimator.h"

#include <QImage>

class QStyle;

// What one ManhattanStyle holds besides its base class.
class ManhattanStylePrivate final
{
public:
    explicit ManhattanStylePrivate(QStyle *base);

    // The wrapped style; QProxyStyle owns and deletes it.
    QStyle *baseStyle;
    // The line-edit frames; null when the picture could not be read, and then
    // not drawn.
    QImage lineEditImage;
    QImage lineEditDisabledImage;
    StyleAnimator animator;
};
