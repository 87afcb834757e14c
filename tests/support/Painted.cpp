/*
 * Drops the alpha channel by converting to RGB32, so that each pixel compares directly with the
 * opaque colour.
 */
#include "support/Painted.h"

int Painted::Count(const QImage& image, const QColor& colour)
{
    const QImage plain = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            count += plain.pixel(x, y) == wanted;
    return count;
}
