#pragma once

#include <Qt>

// What the keyboard, the mouse buttons and the wheel ask of the player. The
// main window carries every command out in one place, so a key, a mouse
// button and a footer button that mean the same end in the same operation.
enum class Command {
    None,
    TogglePlay,
    RateDown,
    RateUp,
    LeaveFullScreen,
    ToggleFullScreen,
    SeekBack,
    SeekForward,
    VolumeUp,
    VolumeDown,
};

class InputTable {
public:
    // Seconds that a seek command moves the play head.
    static constexpr int SeekStep = 10;

    static Command ForKey(int key);
    // A mouse button released; inPlayer when over the player area, where the
    // middle button switches full screen.
    static Command ForRelease(Qt::MouseButton button, bool inPlayer);
    // A wheel turn over the player area (its vertical angle delta).
    static Command ForWheel(int verticalDelta);
};
