#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QPointer>

#include <functional>
#include <optional>

// Answers modal boxes while it lives: each time one is open it records the
// title and text and presses the chosen button, so commands that ask run
// unattended in tests. Progress dialogs are left alone.
class ModalBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit ModalBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok, QObject *parent = nullptr);

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    // While set, a dialog with a text editor (a note's text, for one) that is
    // to be accepted gets this text typed in place of its own and its default
    // button pressed, as a user would; when the same dialog is still open at
    // the next look (its button refused the text), it is cancelled.
    void setTypedText(const std::optional<QString> &text) { m_typed = text; }

    struct Box
    {
        QString title;
        QString text;
    };
    const QList<Box> &boxes() const { return m_boxes; }
    // Runs while each box is open, before it is answered.
    void setWhileOpen(std::function<void(const Box &)> action) { m_whileOpen = std::move(action); }
    int count() const { return m_boxes.size(); }

private:
    void poll();

    QTimer m_timer;
    QMessageBox::StandardButton m_answer;
    QList<Box> m_boxes;
    std::function<void(const Box &)> m_whileOpen;
    std::optional<QString> m_typed;
    QPointer<QDialog> m_typedInto;
};
