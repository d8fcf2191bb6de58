#include "WaitCancel.h"

WaitCancel::WaitCancel(QObject *parent)
    : QObject(parent)
{}

WaitCancel::~WaitCancel() = default;

void WaitCancel::cancel()
{
    if (!m_cancelled.exchange(true))
        emit cancelled();
}
