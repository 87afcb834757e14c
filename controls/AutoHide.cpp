#include "controls/AutoHide.h"

std::optional<bool> AutoHide::Tick(bool active)
{
    if (active) {
        idle = 0;
        return true;
    }
    // Only the third idle second acts; later ones leave the bars hidden.
    if (++idle != IdleSeconds)
        return std::nullopt;
    return false;
}
