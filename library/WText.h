#pragma once

#include "library/WContent.h"

// A text item row ("txt", "dls"); the text viewer shows its HTML body.
class WText : public WContent {
    Q_OBJECT

public:
    using WContent::WContent;
};
