#pragma once

#include <QString>

// The metrics that cut titles and descriptions of course views: "vtfont" at
// the size whose average character is about 78 pixels wide, so that 2300
// pixels keep roughly 29 average characters whatever the screen.
class Elision {
public:
    static QString Elide(const QString& text);
};
