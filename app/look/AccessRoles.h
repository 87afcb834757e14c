#pragma once

#include <QAccessible>

class QWidget;

// The roles that assistive technology sees for the program's own widgets
// that act as rows of a list or as progress lines: Qt knows its buttons,
// boxes and sliders, but a row drawn from labels would otherwise be an
// anonymous client area that a screen reader skips and the keyboard cannot
// tell from any other widget. The keyboard's treatment of the focused
// widget follows from the role too, so this table is the one place that
// says what such a widget is. The rate control's slider is told by its rate.
class AccessRoles {
public:
    // The role of a widget class of the program; Client for every class
    // the table does not name (Qt's own classes keep their interfaces).
    static QAccessible::Role For(const QString& className);
    // Makes the table's classes appear with their roles; once per process,
    // before they are first asked for (later calls do nothing).
    static void Install();
    // Called by a widget of the table (or the holder of one that has an
    // interface of its own) at the end of its constructor: Qt makes a
    // widget's interface as soon as the widget reports its first change
    // (its parent being set), while only its base class is built, and keeps
    // it; that one is the base class's and is dropped.
    static void Built(QWidget* widget);

    // A node of a tree tells whether it is open by this boolean property.
    static constexpr const char* Expanded = "expanded";
    // A plain widget that holds rows (a list, a tree) names its role by this
    // integer property, set before AccessRoles::Built is called on it.
    static constexpr const char* Role = "accessibleRole";
};
