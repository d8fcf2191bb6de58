#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

// Answers the dialogs that commands run through execDialog while it lives,
// without showing them: each one is recorded by class name and handed to the
// answer, which may read or set it and returns the result (rejected unless
// told otherwise).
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

private:
    Answer m_answer;
    QStringList m_dialogs;
};
