/*
 * Decides what a key press does in two steps, without touching a widget: the first For reduces an
 * accessible role to a kind of focus, the second combines that kind with the key, its modifiers,
 * the side area and the layout direction. Neither keeps state.
 */
#include "app/KeyRoute.h"

KeyRoute::Focus KeyRoute::For(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
        return Focus::Text;
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
        return Focus::Row;
    case QAccessible::RadioButton:
        return Focus::Option;
    case QAccessible::ComboBox:
    case QAccessible::Slider:
        return Focus::Choice;
    case QAccessible::Button:
    case QAccessible::CheckBox:
        return Focus::Button;
    default:
        return Focus::Other;
    }
}

KeyRoute::Action KeyRoute::For(int key, Qt::KeyboardModifiers modifiers, Focus focus, bool inSide, bool rightToLeft)
{
    // Shortcuts with Ctrl or Alt are nobody's business here.
    if (focus == Focus::Text || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return Action::Pass;
    const bool list = focus == Focus::Row || focus == Focus::Option;
    switch (key) {
    case Qt::Key_Tab:
        return focus == Focus::Row ? Action::NextArea : Action::Pass;
    // Qt reports Shift+Tab as Backtab, and Shift is not among the modifiers passed on above, so
    // the key gets this far.
    case Qt::Key_Backtab:
        return focus == Focus::Row ? Action::PreviousArea : Action::Pass;
    case Qt::Key_Escape:
        return inSide ? Action::Back : Action::Pass;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A row knows what it opens; the player area's Enter is the window's.
        return focus == Focus::Row || focus == Focus::Other ? Action::Pass : Action::Activate;
    // Space presses an option only; on a button or a box it goes to the player, and Enter is the
    // key that activates them.
    case Qt::Key_Space:
        if (focus == Focus::Option)
            return Action::Activate;
        return focus == Focus::Other ? Action::Pass : Action::Player;
    case Qt::Key_Up:
        if (list)
            return Action::Previous;
        return focus == Focus::Choice ? Action::Pass : Action::Player;
    case Qt::Key_Down:
        if (list)
            return Action::Next;
        return focus == Focus::Choice ? Action::Pass : Action::Player;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The comparison swaps the arrows by layout: Right gives Inward left to right (true !=
        // false) and Outward right to left (true != true).
        if (focus == Focus::Row)
            return (key == Qt::Key_Right) != rightToLeft ? Action::Inward : Action::Outward;
        return focus == Focus::Choice || focus == Focus::Other ? Action::Pass : Action::Player;
    case Qt::Key_Home:
        return focus == Focus::Row ? Action::First : Action::Pass;
    case Qt::Key_End:
        return focus == Focus::Row ? Action::Last : Action::Pass;
    default:
        return Action::Pass;
    }
}
