#include "ProxyItem.h"

std::atomic<qint64> ProxyItem::s_made{0};
std::atomic<qint64> ProxyItem::s_alive{0};

ProxyItem::ProxyItem(QObject *parent)
    : QObject(parent)
{
    ++s_made;
    ++s_alive;
}

ProxyItem::~ProxyItem()
{
    --s_alive;
}
