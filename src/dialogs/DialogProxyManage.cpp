#include "DialogProxyManage.h"

DialogProxyManage::DialogProxyManage(QWidget *parent)
    : QDialog(parent)
{}

DialogProxyManage::~DialogProxyManage() = default;
