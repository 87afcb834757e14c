#pragma once

#include <QString>
#include <QVector>

// A chapter heading of a course and the rows it groups.
struct ContentSegment {
    QString title;              // "name", as stored
    QString description;        // "desc" (HTML), as stored
    QString searchTitle;        // folded title, for search (SearchFold)
    QString searchDescription;  // folded description, for search
    QVector<int> rows;          // indices into the course's rows, in display order
};
