/*
 * Slides a small notification window in from the right edge of the screen's work area, rests it
 * there, then slides it out and hides it. One timer drives everything: each timeout acts on the
 * current state, and the state changes also reset the interval, short for movement and long for
 * the rest. Showing a message or asking to close just sets the state and restarts that timer.
 */
#include "PopupMessage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kStepMs = 2;
constexpr int kStepPixels = 2;
} // namespace

PopupMessage::PopupMessage(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setupUi(this);
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    m_slideTimer = new QTimer(this);
    connect(m_slideTimer, &QTimer::timeout, this, &PopupMessage::displayTimerOnTimer);
}

PopupMessage::~PopupMessage() = default;

QRect PopupMessage::workArea() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The fixed rectangle keeps the position arithmetic usable when there is no screen at all.
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

void PopupMessage::showMessage(const QIcon &icon, const QString &title, const QString &message)
{
    labelTitle->setText(title);
    labelMessage->setText(message);
    labelIcon->setPixmap(icon.pixmap(QSize(48, 48), QIcon::Normal, QIcon::Off));

    // Start just outside the right edge of the work area, resting on its bottom.
    // Edges rather than sizes, so a panel on the top or left does not shift it.
    const QRect area = workArea();
    move(area.x() + area.width(), area.y() + area.height() - height());
    show();
    m_state = SlidingIn;
    m_slideTimer->start(kStepMs);
}

void PopupMessage::on_pushButtonHide_clicked()
{
    m_slideTimer->stop();
    hide();
}

void PopupMessage::closeClicked()
{
    // Leaves from wherever the window is now, cutting short a slide-in or the rest.
    m_state = SlidingOut;
    m_slideTimer->start(kStepMs);
}

void PopupMessage::displayTimerOnTimer()
{
    if (!isVisible())
        return;
    const QRect area = workArea();
    const int right = area.x() + area.width();
    switch (m_state) {
    case SlidingIn:
        // With a right edge of 1920 and a width of 300, x falls from 1920 to 1620 in 150 steps.
        if (x() > right - width()) {
            move(x() - kStepPixels, y());
        } else {
            m_state = Shown;
            // Restarting with the display time makes the next timeout the end of the rest.
            m_slideTimer->start(m_displayTime);
        }
        break;
    case Shown:
        m_state = SlidingOut;
        m_slideTimer->start(kStepMs);
        break;
    case SlidingOut:
        if (x() < right) {
            move(x() + kStepPixels, y());
        } else {
            m_slideTimer->stop();
            hide();
            m_state = Shown;
        }
        break;
    case Idle:
        break;
    }
}
