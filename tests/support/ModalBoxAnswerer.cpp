/*
 * A 10 ms timer looks for the active modal widget and deals with one per tick. Message boxes have
 * a button clicked; other dialogs are recorded without a text, then rejected, filled in or
 * accepted. The ticks come from the event loop that the open dialog runs, so the answerer must
 * exist before the call that blocks.
 */
#include "ModalBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextEdit>

ModalBoxAnswerer::ModalBoxAnswerer(QMessageBox::StandardButton answer, QObject *parent)
    : QObject(parent)
    , m_answer(answer)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxAnswerer::poll);
    m_timer.start();
}

void ModalBoxAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A busy dialog asks nothing; it goes when its work ends.
    if (!modal || qobject_cast<QProgressDialog *>(modal))
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.append({box->windowTitle(), box->text()});
        // The callback gets a copy, since boxes recorded while it runs may make m_boxes grow and
        // move its elements.
        if (m_whileOpen)
            m_whileOpen(Box(m_boxes.constLast()));
        // The fallbacks are the default button, then the first one; with no button at all, done()
        // closes the box.
        QAbstractButton *button = box->button(m_answer);
        if (!button)
            button =
                box->defaultButton() ? static_cast<QAbstractButton *>(box->defaultButton()) : box->buttons().value(0);
        if (button)
            button->click();
        else
            box->done(m_answer);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        m_boxes.append({dialog->windowTitle(), QString()});
        if (m_whileOpen)
            m_whileOpen(Box(m_boxes.constLast()));
        // A dialog still open after the typed text was sent in is rejected, where typing again
        // could go on forever.
        if (m_answer == QMessageBox::Cancel || m_answer == QMessageBox::No || dialog == m_typedInto) {
            dialog->reject();
            return;
        }
        if (m_typed) {
            auto *editor = dialog->findChild<QTextEdit *>();
            QPushButton *button = nullptr;
            for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
                if (candidate->isDefault() && candidate->isVisible())
                    button = candidate;
            }
            if (editor && button) {
                m_typedInto = dialog;
                editor->setPlainText(*m_typed);
                // Queued: a box the press opens must find this timer free.
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
        }
        dialog->accept();
    }
}
