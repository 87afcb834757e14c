#pragma once

#include <QAccessible>
#include <Qt>

// What a key pressed on the focused widget of the main window does. Space
// and the arrows are the player's wherever the learner is not typing; on
// top of that the side area's lists move their focus with Up and Down
// through every row shown and with Home and End to their ends, open and
// close their nodes with Right and Left (mirrored right to left), take
// Enter on their rows, and leave with Tab as one stop; Escape goes back one
// pane; exam options are chosen with Up, Down, Enter and Space.
class KeyRoute {
public:
    // What the focused widget is to the keyboard, from its accessible role.
    enum class Focus {
        Text,    // typing: every key is its own
        Row,     // an element of a side area list
        Option,  // an exam option (a radio button)
        Choice,  // a box or a slider that moves its own value
        Button,  // a button or a check box
        Other,   // the player area and everything else
    };
    enum class Action {
        Pass,          // the widget (and, if it declines, the window) has it
        Player,        // the window's key table has it
        Activate,      // the focused button or option is pressed, a box opens
        Previous,      // the focus goes to the previous element of the same list
        Next,          // ... or the next one
        PreviousArea,  // the focus leaves the list backwards
        NextArea,      // ... or forwards
        Back,          // the pane's back button is pressed
        First,         // the focus goes to the first row of the list
        Last,          // ... or the last one
        Inward,        // a node opens, or the focus goes into it
        Outward,       // a node closes, or the focus goes to its holder
    };

    static Focus For(QAccessible::Role role);
    // inSide: the focused widget lies in the side area; rightToLeft: it is
    // laid out right to left.
    static Action For(int key, Qt::KeyboardModifiers modifiers, Focus focus, bool inSide, bool rightToLeft = false);
};
