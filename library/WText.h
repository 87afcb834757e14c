#pragma once

#include "library/WContent.h"

// A text item row.
class WText : public WContent {
    Q_OBJECT

public:
    using WContent::WContent;
};
