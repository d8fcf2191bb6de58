#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers modal boxes while it lives: each time one is open it records the
// title and text and presses the chosen button, so commands that ask run
// unattended in tests. Progress dialogs are left alone.
class ModalBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit ModalBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok, QObject *parent = nullptr);

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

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
};
