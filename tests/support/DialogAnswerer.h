#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;

// Answers the dialogs that commands run through execDialog while it lives,
// without showing them: each one is recorded by class name and handed to the
// answer, which may read or set it and returns the result (rejected unless
// told otherwise). Message boxes and text inputs run through the same seam:
// their titles and texts are recorded too, and an answer for a box returns a
// QMessageBox::StandardButton.
class DialogAnswerer
{
public:
    using Answer = std::function<int(QDialog *)>;

    explicit DialogAnswerer(Answer answer = {});
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer &) = delete;
    DialogAnswerer &operator=(const DialogAnswerer &) = delete;

    void setAnswer(Answer answer) { m_answer = std::move(answer); }
    // Class names of the dialogs run so far, in order.
    const QStringList &dialogs() const { return m_dialogs; }
    // Window titles and texts (a box's text, an input's label) of the message
    // boxes and text inputs run so far, in order.
    const QStringList &titles() const { return m_titles; }
    const QStringList &texts() const { return m_texts; }

    // How a user ends a dialog without pressing one of its buttons.
    enum class Dismissal { Escape, CloseButton };
    // Runs the dialog for real and ends it that way, as an answer can do;
    // its result. A dialog that ignores the user is ended with -1, so a test
    // sees it instead of hanging.
    static int dismiss(QDialog *dialog, Dismissal how);

private:
    Answer m_answer;
    QStringList m_dialogs;
    QStringList m_titles;
    QStringList m_texts;
};
