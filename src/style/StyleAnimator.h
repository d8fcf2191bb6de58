#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>

class Animation;
class QWidget;

// Repaints the widgets of running animations every 35 ms. It owns the
// animations it holds, at most one per widget, and ticks only while it holds
// any.
class StyleAnimator final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StyleAnimator)

public:
    StyleAnimator() = default;
    ~StyleAnimator() override;

    // Takes ownership; an earlier animation of the same widget is deleted.
    void addAnimation(Animation *animation);
    // Deletes the widget's animation, if it has one.
    void removeAnimation(const QWidget *widget);
    Animation *findAnimation(const QWidget *widget) const;

    bool isTicking() const { return timer.isActive(); }

protected:
    // Asks every animated widget to repaint and drops the animations that have
    // ended or whose widget can no longer show them.
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer timer;
    QList<Animation *> animations;
};
