#pragma once

#include <QPoint>
#include <QSize>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

// What the player area asks of a video surface, whichever way it draws.
// A plain base, not a QObject: each surface derives from this first and from
// its Qt widget second, and the widget part is the QObject.
// The surface owns the frame it shows; frames arrive by the queued Paint
// signal and each one replaces (and frees) the one before.
class MVideo {
public:
    virtual ~MVideo() = default;

    // Moves and resizes the surface inside the player area.
    virtual void Place(const QPoint& position, const QSize& size) = 0;

    // An item started whose picture is width × height (0 × 0 for audio).
    // The last item's frame goes either way, so it never flashes up before
    // the new item's first frame arrives.
    virtual void Start(int width, int height)
    {
        frame.reset();
        Reveal(width != 0);
        Redraw();
    }

    // Takes ownership of next and frees the frame it replaces; null just
    // drops the current one.
    virtual void Frame(AVFrame* next)
    {
        frame.reset(next);
        Redraw();
    }

protected:
    virtual void Reveal(bool shown) = 0;
    virtual void Redraw() = 0;

    struct FrameFree {
        void operator()(AVFrame* held) const { av_frame_free(&held); }
    };
    std::unique_ptr<AVFrame, FrameFree> frame;
};
