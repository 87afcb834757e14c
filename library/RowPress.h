#pragma once

#include <QPoint>

class QEvent;
class QWidget;

// What an event on a row of a list (a course tile, an item row, a segment
// head) asks for: a left-button release or Enter opens (or activates) it, a
// right-button release, the start of a tap-and-hold or the menu key (or
// Shift+F10) opens its menu at a global point.
struct RowPress {
    enum Kind { None, Open, Menu };

    Kind kind = None;
    QPoint point;          // global position of the menu
    bool handled = false;  // a mouse release or a gesture: the row takes it

    // row: the row the event reached (a menu from the keyboard opens on it).
    static RowPress Read(QEvent* event, const QWidget& row);
};
