#pragma once

#include "library/ExamInfo.h"
#include "library/MediaItem.h"

#include <QByteArray>
#include <QString>

// One shown item of a course, as plain data; the content screen builds its
// row widget from it and item activation reads its kind, gate and identifier.
struct ContentRow {
    enum Kind { MediaKind = 0, TextKind = 1, ExamKind = 2 };

    int number = 0;              // display number, 1-based, running across segments
    int kind = MediaKind;
    QString type;                // "vid", "aud", "txt", "dls" or "exm"
    QByteArray id;               // 12 bytes from "_id"; empty when it is no valid identifier
    QString title;               // "name", as stored
    QString description;         // "desc" (HTML), as stored
    QString searchTitle;         // folded title, for search (SearchFold)
    QString searchDescription;   // folded description, for search
    qint64 seconds = 0;          // length shown on the row; 0 shows none
    int segment = -1;            // index of the holding segment, -1 at top level
    int gate = -1;               // row index of the gating exam, -1 when ungated

    MediaItem media;             // media rows only
    QString html;                // text rows only: body with "/img" pointing into the "data" folder
    ExamInfo exam;               // exam rows only
};
