#pragma once

#include "library/WContent.h"

// A media item row (video or audio).
class WMedia : public WContent {
    Q_OBJECT

public:
    using WContent::WContent;
};
