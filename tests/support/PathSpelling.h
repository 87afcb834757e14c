#pragma once

#include <QString>

// Ways of writing a folder's path that all name the same folder: as it is,
// through a link to it, with a doubled slash, with "/./" and with a trailing
// slash. A course row may hold any of them.
class PathSpelling {
public:
    // Adds the column "spelling" (a QString) to the running test's table,
    // and a row for each spelling.
    static void Table();
    // The folder's path written in that spelling; for "link", a link made at
    // linkPath. Empty when the link cannot be made.
    static QString Spell(const QString& folder, const QString& spelling, const QString& linkPath);
};
