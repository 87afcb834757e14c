#pragma once

#include "library/Chapter.h"

#include <QString>
#include <QVector>

// The small label over the seek slider while the pointer hovers it: the time
// under the pointer, written as the footer writes times, and the name of the
// chapter there when the item has chapters.
class SeekTip {
public:
    // The label's text for the time second and the chapter of that index
    // (−1: none). A chapter name written right to left leads the line, read
    // from the right, and the time follows it.
    static QString Text(int second, const QString& pattern, const QVector<Chapter>& chapters, int chapter);
    // Left edge of a label labelWidth wide centred over pointer x, kept inside
    // an area width wide (at 0 when it is wider than the area).
    static int Left(int x, int labelWidth, int width);
};
