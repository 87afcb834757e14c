/*
 * Maps phase and elapsed time to arc angles.
 */
#include "video/LoadArc.h"

LoadArc::Angles LoadArc::At(double phase, int elapsedMs)
{
    // Reaches 720 at phase 2, two whole turns, so restarting at 0 shows no jump.
    const double offset = phase <= 1 ? 225 * phase : 225 + 495 * (phase - 1);
    const double span = phase <= 1 ? 45 + 270 * phase : 315 - 270 * (phase - 1);
    return {int(-elapsedMs / 2.0 - 16 * offset), int(-16 * span)};
}
