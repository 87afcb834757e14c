/*
 * Maps the play state to a power request; `playing` is tested first, so a paused video yields
 * Nothing.
 */
#include "platform/PowerPolicy.h"

PowerRequest PowerPolicy::For(bool playing, MediaKind item)
{
    if (!playing)
        return PowerRequest::Nothing;
    switch (item) {
    case MediaKind::Video:
        return PowerRequest::SystemAndDisplay;
    case MediaKind::Audio:
        return PowerRequest::System;
    case MediaKind::None:
        break;
    }
    return PowerRequest::Nothing;
}
