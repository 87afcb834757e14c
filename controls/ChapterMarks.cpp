#include "controls/ChapterMarks.h"

#include <cmath>

int ChapterMarks::Current(const QVector<Chapter>& chapters, int seconds)
{
    int passed = -1;
    for (int i = 0; i < chapters.size() && seconds >= chapters[i].time; ++i)
        passed = i;
    return passed;
}

int ChapterMarks::AtPixel(const QVector<Chapter>& chapters, int width, int maximum, int x)
{
    // An item without a length has no chapter positions to point at.
    if (maximum <= 0)
        return -1;
    int found = -1;
    for (int i = 0; i < chapters.size(); ++i) {
        if (std::round((width - 2) * chapters[i].time / maximum) <= x)
            found = i;
    }
    return found;
}
