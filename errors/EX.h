#pragma once

#include <QString>

// The error exception: thrown by value inside a subsystem and caught at thread
// and entry-point boundaries. Kind 0 means cancelled and shows nothing.
struct EX {
    int kind = 0;
    int code = 0;
    QString text;
};
