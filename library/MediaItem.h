#pragma once

#include "library/Chapter.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What the playback engine and the download queue need of a media item of a
// course, free of any widget: read once from the course's item array.
struct MediaItem {
    QByteArray id;              // 12 bytes, from the item's "_id"
    bool audio = false;         // "type" is "aud"
    QString title;              // "name"
    QString image;              // "img"
    qint64 size[2] = {0, 0};    // media bytes of the normal and the low-complexity file
    int cdn[2] = {0, 0};        // content-delivery host masks of the two files
    QVector<Chapter> chapters;  // "items": name and time in seconds
    int seconds = 0;            // "time" (milliseconds) / 1000
};
