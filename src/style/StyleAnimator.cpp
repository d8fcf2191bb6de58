/*
 * Keeps a list of animations and one timer: adding starts the timer, and a tick that empties the
 * list stops it. Each tick only requests repaints.
 */
#include "StyleAnimator.h"

#include "Animation.h"

#include <QWidget>

namespace {
constexpr int kTickMs = 35;
}

StyleAnimator::~StyleAnimator()
{
    timer.stop();
    qDeleteAll(animations);
}

void StyleAnimator::addAnimation(Animation *animation)
{
    // Must come before the append, or the search from the end would find and delete the new
    // animation.
    removeAnimation(animation->widget);
    animations.append(animation);
    if (!animations.isEmpty() && !timer.isActive())
        timer.start(kTickMs, this);
}

void StyleAnimator::removeAnimation(const QWidget *widget)
{
    for (int i = animations.size() - 1; i >= 0; --i) {
        if (animations.at(i)->widget == widget) {
            delete animations.takeAt(i);
            return;
        }
    }
}

Animation *StyleAnimator::findAnimation(const QWidget *widget) const
{
    // A destroyed widget's QPointer is null and would otherwise match.
    if (!widget)
        return nullptr;
    for (Animation *animation : animations) {
        if (animation->widget == widget)
            return animation;
    }
    return nullptr;
}

void StyleAnimator::timerEvent(QTimerEvent *)
{
    // Walking backwards keeps takeAt from shifting entries not yet visited.
    for (int i = animations.size() - 1; i >= 0; --i) {
        Animation *animation = animations.at(i);
        QWidget *widget = animation->widget;
        // Requested before the check, so a finished animation's widget still repaints once without
        // it.
        if (widget)
            widget->update();
        const bool keep = widget && widget->isEnabled() && widget->isVisible() && !widget->window()->isMinimized() &&
                          animation->running;
        if (!keep)
            delete animations.takeAt(i);
    }
    if (animations.isEmpty() && timer.isActive())
        timer.stop();
}
