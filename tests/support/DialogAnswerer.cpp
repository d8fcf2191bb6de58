#include "DialogAnswerer.h"

#include "settings/GuiUtilities.h"

DialogAnswerer::DialogAnswerer(Answer answer)
    : m_answer(std::move(answer))
{
    setDialogRunner([this](QDialog *dialog) {
        m_dialogs.append(QString::fromLatin1(dialog->metaObject()->className()));
        return m_answer ? m_answer(dialog) : int(QDialog::Rejected);
    });
}

DialogAnswerer::~DialogAnswerer()
{
    setDialogRunner({});
}
