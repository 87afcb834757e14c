/*
 * Three stateless lookups translate a key, a released mouse button or a wheel turn into a Command,
 * with None for input that has no meaning here. The back and forward buttons share their commands
 * with Left and Right.
 */
#include "app/InputTable.h"

Command InputTable::ForKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
        return Command::TogglePlay;
    case Qt::Key_BracketLeft:
        return Command::RateDown;
    case Qt::Key_BracketRight:
        return Command::RateUp;
    case Qt::Key_Escape:
        return Command::LeaveFullScreen;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command::ToggleFullScreen;
    case Qt::Key_Left:
        return Command::SeekBack;
    case Qt::Key_Right:
        return Command::SeekForward;
    case Qt::Key_Up:
        return Command::VolumeUp;
    case Qt::Key_Down:
        return Command::VolumeDown;
    default:
        return Command::None;
    }
}

Command InputTable::ForRelease(Qt::MouseButton button, bool inPlayer)
{
    switch (button) {
    case Qt::BackButton:
        return Command::SeekBack;
    case Qt::ForwardButton:
        return Command::SeekForward;
    case Qt::MiddleButton:
        // Only the middle button depends on the place; the two seek buttons work outside the
        // player area too.
        return inPlayer ? Command::ToggleFullScreen : Command::None;
    default:
        return Command::None;
    }
}

Command InputTable::ForWheel(int verticalDelta)
{
    // A sideways turn (a touchpad's horizontal scroll) has no vertical part
    // and leaves the volume alone.
    if (verticalDelta == 0)
        return Command::None;
    // Only the sign counts: deltas of 15 and 120 each give one VolumeUp.
    return verticalDelta > 0 ? Command::VolumeUp : Command::VolumeDown;
}
