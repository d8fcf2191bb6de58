#include "ColorItem.h"

ColorItem::ColorItem(QObject *parent)
    : QObject(parent)
{}

ColorItem::~ColorItem() = default;
