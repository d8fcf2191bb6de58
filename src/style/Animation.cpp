/*
 * The base animation paints nothing; a subclass supplies frames by overriding paint.
 */
#include "Animation.h"

void Animation::paint(QPainter *, const QStyleOption *)
{}
