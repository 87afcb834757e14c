#pragma once

#include "library/Chapter.h"

#include <QVector>

// Which chapter of a media item a time or a point of the seek slider falls in.
// Chapters are taken in the item's order; the walk stops at the first one
// that starts later, as the item's author listed them.
class ChapterMarks {
public:
    // The chapter playing at seconds: the last one passed before the first
    // chapter that starts after it; -1 before the first chapter.
    static int Current(const QVector<Chapter>& chapters, int seconds);

    // The chapter under pixel x of a slider width pixels wide whose range is
    // 0..maximum: the last one whose start pixel is not right of x; -1 if none.
    static int AtPixel(const QVector<Chapter>& chapters, int width, int maximum, int x);
};
