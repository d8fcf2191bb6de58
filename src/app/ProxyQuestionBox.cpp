#include "ProxyQuestionBox.h"

#include <QApplication>
#include <QMessageBox>

ProxyQuestion::Answer ProxyQuestionBox::ask(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Cancel | QMessageBox::Ignore, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ignore ? ProxyQuestion::Answer::Ignore : ProxyQuestion::Answer::Cancel;
}

void ProxyQuestionBox::install()
{
    ProxyQuestion::setHandler(
        [](const QString &title, const QString &text) { return ask(QApplication::activeWindow(), title, text); });
}
