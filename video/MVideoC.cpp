#include "video/MVideoC.h"

#include <QImage>
#include <QPainter>

extern "C" {
#include <libavutil/pixfmt.h>
}

MVideoC::MVideoC(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted each time, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MVideoC::Place(const QPoint& position, const QSize& size)
{
    setGeometry(QRect(position, size));
}

void MVideoC::Frame(AVFrame* next)
{
    const bool drawable = next && (next->format == AV_PIX_FMT_RGB32 || next->format == AV_PIX_FMT_0RGB32)
                          && next->data[0] && next->width > 0 && next->height > 0
                          && next->linesize[0] >= 4 * next->width;
    if (next && !drawable)
        av_frame_free(&next);
    MVideo::Frame(next);
}

void MVideoC::Reveal(bool shown)
{
    setVisible(shown);
}

void MVideoC::Redraw()
{
    update();
}

void MVideoC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (frame)
        painter.drawImage(rect(), FrameImage());
    else
        painter.fillRect(rect(), Qt::black);
}

QImage MVideoC::FrameImage() const
{
    // The const pointer makes QImage wrap the memory read-only instead of
    // copying it; the line size carries the padding FFmpeg adds to each row.
    const uchar* pixels = frame->data[0];
    return QImage(pixels, frame->width, frame->height, frame->linesize[0], QImage::Format_RGB32);
}
