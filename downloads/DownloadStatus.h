#pragma once

#include <QString>

// What a download row's error icon says about a status of the queue.
class DownloadStatus {
public:
    // The translated tool tip for a status above 0; empty for a status that
    // has no text of its own (the icon then keeps the tool tip it had).
    static QString ToolTip(int status, int detail);
};
