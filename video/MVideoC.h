#pragma once

#include "video/MVideo.h"

#include <QWidget>

// The surface used when GPU rendering is off. Frames come as RGB32, already
// scaled by the filter graph to about the device-pixel size, so they are
// drawn straight from the frame's memory without a copy or smoothing.
// No Q_OBJECT: the class has no signals or slots, and moc would insist on
// the QObject base being listed first.
class MVideoC : public MVideo, public QWidget {
public:
    explicit MVideoC(QWidget* parent = nullptr);

    void Place(const QPoint& position, const QSize& size) override;
    // A frame that is not RGB32 is dropped (the surface goes black): its
    // bytes could not be read as pixels of that size.
    void Frame(AVFrame* next) override;

protected:
    void Reveal(bool shown) override;
    void Redraw() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The frame's first plane seen as an image, sharing its memory.
    QImage FrameImage() const;
};
