#include "library/RowPress.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QTapAndHoldGesture>

RowPress RowPress::Read(QEvent* event)
{
    RowPress press;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        press.handled = true;
        if (mouse->button() == Qt::LeftButton) {
            press.kind = Open;
        } else if (mouse->button() == Qt::RightButton) {
            press.kind = Menu;
            press.point = mouse->globalPos();
        }
    } else if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        auto* hold = static_cast<QTapAndHoldGesture*>(gestures->gesture(Qt::TapAndHoldGesture));
        press.handled = true;
        if (hold && hold->state() == Qt::GestureStarted) {
            press.kind = Menu;
            press.point = hold->position().toPoint();
        }
    }
    return press;
}
