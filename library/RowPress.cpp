/*
 * Translates mouse, gesture and key events into one request, so that a row need not tell input
 * devices apart. An event that asks for nothing comes back as None.
 */
#include "library/RowPress.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTapAndHoldGesture>
#include <QWidget>

RowPress RowPress::Read(QEvent* event, const QWidget& row)
{
    RowPress press;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Any button's release is taken, so a middle click is handled although its kind stays
        // None.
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
        // A hold reports several states; reacting only to its start opens the menu once per hold.
        // The gesture is null when the event carries another kind.
        if (hold && hold->state() == Qt::GestureStarted) {
            press.kind = Menu;
            press.point = hold->position().toPoint();
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            press.handled = true;
            press.kind = Open;
        } else if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            press.handled = true;
            press.kind = Menu;
            // A key press has no pointer position, so the menu opens at the row's centre.
            press.point = row.mapToGlobal(QPoint(row.width() / 2, row.height() / 2));
        }
    }
    return press;
}
