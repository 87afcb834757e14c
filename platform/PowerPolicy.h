#pragma once

// What kind of item is loaded in the player.
enum class MediaKind { None, Audio, Video };

// How awake the computer must stay.
enum class PowerRequest {
    Nothing,           // the system may sleep and the display may turn off
    System,            // the system stays awake; the display may turn off
    SystemAndDisplay,  // the system stays awake and the display stays on
};

// Decides how awake the computer must stay for a play state. Free of Qt and of
// any system header, so every desktop implementation can share it.
class PowerPolicy {
public:
    // A playing video needs the display and the system; playing sound only the
    // system; a paused or stopped player asks for nothing.
    static PowerRequest For(bool playing, MediaKind item);
};
