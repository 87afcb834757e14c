#include "video/MImage.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int blurRadius = 60;
constexpr qreal backdropOpacity = 0.8;

// Three running box means in a row come close to a gaussian. Boxes reaching
// half the blur radius to each side spread the picture about as far as Qt's
// own image blur of that radius, whose weights fall to a tenth there.
constexpr int boxPasses = 3;
constexpr int boxReach = blurRadius / 2;

using ChannelSums = std::array<int, 4>;

void Accumulate(ChannelSums& sums, QRgb pixel, int sign)
{
    sums[0] += sign * qRed(pixel);
    sums[1] += sign * qGreen(pixel);
    sums[2] += sign * qBlue(pixel);
    sums[3] += sign * qAlpha(pixel);
}

QRgb Mean(const ChannelSums& sums, int count)
{
    const auto mean = [count](int sum) { return (sum + count / 2) / count; };
    return qRgba(mean(sums[0]), mean(sums[1]), mean(sums[2]), mean(sums[3]));
}

// Replaces the count pixels that lie step apart from first with the mean of
// the pixels within reach of each. Past the ends the outermost pixel repeats,
// so the borders keep their colour instead of fading out.
void BoxLine(QRgb* first, int count, int step, std::vector<QRgb>& line)
{
    line.resize(count);
    for (int i = 0; i < count; ++i)
        line[i] = first[i * step];
    const auto at = [&](int i) { return line[std::clamp(i, 0, count - 1)]; };
    ChannelSums sums{};
    for (int i = -boxReach; i <= boxReach; ++i)
        Accumulate(sums, at(i), 1);
    for (int i = 0; i < count; ++i) {
        first[i * step] = Mean(sums, 2 * boxReach + 1);
        Accumulate(sums, at(i + boxReach + 1), 1);
        Accumulate(sums, at(i - boxReach), -1);
    }
}

void BoxRows(QImage& image, std::vector<QRgb>& line)
{
    for (int y = 0; y < image.height(); ++y)
        BoxLine(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), 1, line);
}

void BoxColumns(QImage& image, std::vector<QRgb>& line)
{
    const int step = image.bytesPerLine() / int(sizeof(QRgb));
    QRgb* top = reinterpret_cast<QRgb*>(image.bits());
    for (int x = 0; x < image.width(); ++x)
        BoxLine(top + x, image.height(), step, line);
}

// Every channel is blurred, colour as well as alpha; premultiplied pixels
// keep transparent areas from bleeding their hidden colour.
QPixmap Blurred(const QPixmap& source)
{
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QRgb> line;
    for (int pass = 0; pass < boxPasses; ++pass) {
        BoxRows(image, line);
        BoxColumns(image, line);
    }
    return QPixmap::fromImage(image);
}
}  // namespace

MImage::MImage(QWidget* parent) : QFrame(parent)
{
}

void MImage::Folder(const QDir& directory)
{
    folder = directory;
}

void MImage::Show(const QString& name)
{
    picture = name.isEmpty() ? QPixmap() : QPixmap(folder.filePath(name));
    if (picture.size().isEmpty()) {
        backdrop = QPixmap();
        hide();
        return;
    }
    backdrop = Blurred(picture);
    show();
    update();
}

// Slightly larger than the view's longer side, so the blurred copy covers the
// whole view, whatever its shape.
QRect MImage::BackdropArea(const QSize& view)
{
    const int W = view.width();
    const int H = view.height();
    const int e = std::max(W, H);
    const int m = e / 60;
    return QRect((W - e) / 2 - m, (H - e) / 2, e + m, e + 2 * m);
}

// Two thirds of the shorter side, centred.
QRect MImage::PictureArea(const QSize& view)
{
    const int g = std::min(view.width(), view.height());
    const int k = g - g / 3;
    return QRect((view.width() - k) / 2, (view.height() - k) / 2, k, k);
}

void MImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(backdropOpacity);
    painter.drawPixmap(BackdropArea(size()), backdrop);
    painter.setOpacity(1);
    painter.drawPixmap(PictureArea(size()), picture);
}
