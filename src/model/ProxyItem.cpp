#include "ProxyItem.h"

ProxyItem::ProxyItem(QObject *parent)
    : QObject(parent)
{}

ProxyItem::~ProxyItem() = default;
