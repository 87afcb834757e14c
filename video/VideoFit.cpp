#include "video/VideoFit.h"

namespace {
// side × numerator / denominator rounded half up, in 64 bits so large
// areas times large videos cannot overflow.
int ScaleRounded(int side, int numerator, int denominator)
{
    const qint64 twice = 2 * qint64(side) * numerator;
    return int((twice + denominator) / (2 * qint64(denominator)));
}
}  // namespace

QRect FitVideo(const QSize& area, const QSize& video)
{
    if (video.width() <= 0 || video.height() <= 0)
        return QRect(QPoint(0, 0), area);
    const int W = area.width();
    const int H = area.height();
    const int fittedWidth = ScaleRounded(H, video.width(), video.height());
    const int fittedHeight = ScaleRounded(W, video.height(), video.width());
    if (fittedHeight > H)
        return QRect((W - fittedWidth) / 2, 0, fittedWidth, H);
    return QRect(0, (H - fittedHeight) / 2, W, fittedHeight);
}
