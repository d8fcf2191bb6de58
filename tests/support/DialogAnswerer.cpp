#include "DialogAnswerer.h"

#include "settings/GuiUtilities.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

DialogAnswerer::DialogAnswerer(Answer answer)
    : m_answer(std::move(answer))
{
    setDialogRunner([this](QDialog *dialog) {
        m_dialogs.append(QString::fromLatin1(dialog->metaObject()->className()));
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            m_titles.append(box->windowTitle());
            m_texts.append(box->text());
        } else if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            m_titles.append(input->windowTitle());
            m_texts.append(input->labelText());
        }
        return m_answer ? m_answer(dialog) : int(QDialog::Rejected);
    });
}

DialogAnswerer::~DialogAnswerer()
{
    setDialogRunner({});
}

int DialogAnswerer::dismiss(QDialog *dialog, Dismissal how)
{
    QTimer::singleShot(0, dialog, [dialog, how] {
        if (how == Dismissal::Escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        if (dialog->isVisible())
            dialog->done(-1);
    });
    return dialog->exec();
}
