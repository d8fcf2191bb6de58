#pragma once

#include "ui_popupmessage.h"

#include <QIcon>
#include <QWidget>

class QTimer;

// A small notice that slides in at the bottom right of the work area, stays
// for the display time and slides out again. A 2 ms timer moves it 2 pixels a
// step; no animation framework is involved.
class PopupMessage final : public QWidget, private Ui::PopupMessage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupMessage)

public:
    enum State { Idle = 0, SlidingIn = 1, Shown = 2, SlidingOut = 3 };

    explicit PopupMessage(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~PopupMessage() override;

    // How long the next notice stays in place once it has slid in.
    void setDisplayTime(int milliseconds) { m_displayTime = milliseconds; }
    int displayTime() const { return m_displayTime; }
    State state() const { return m_state; }

    // Title and message may hold rich text.
    void showMessage(const QIcon &icon, const QString &title, const QString &message);

private slots:
    void on_pushButtonHide_clicked();
    void displayTimerOnTimer();
    void closeClicked();

private:
    QRect workArea() const;

    int m_displayTime = 5000;
    QTimer *m_slideTimer = nullptr;
    State m_state = Idle;
};
