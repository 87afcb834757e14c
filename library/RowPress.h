#pragma once

#include <QPoint>

class QEvent;

// What an event on a course tile or a media row asks for: a left-button
// release opens (or activates) it, a right-button release or the start of
// a tap-and-hold opens its menu at a global point.
struct RowPress {
    enum Kind { None, Open, Menu };

    Kind kind = None;
    QPoint point;          // global position of the menu
    bool handled = false;  // a mouse release or a gesture: the row takes it

    static RowPress Read(QEvent* event);
};
