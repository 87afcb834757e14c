#pragma once

#include <optional>

// When the player area's header and footer come and go: they hide on the
// third idle second in a row and come back with the next activity.
class AutoHide {
public:
    static constexpr int IdleSeconds = 3;

    // One report: user activity, or an idle tick of the one-second timer.
    // Returns whether the bars are to be shown (true) or hidden (false), or
    // nothing when this report changes nothing.
    std::optional<bool> Tick(bool active);
    // A new item starts with the countdown from the beginning.
    void Reset() { idle = 0; }
    int Idle() const { return idle; }

private:
    int idle = 0;
};
