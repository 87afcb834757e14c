/*
 * Post fills the mailbox and customEvent empties it, with wakePosted keeping at most one wake
 * event outstanding between them.
 */
#include "playback/PaintRelay.h"

#include <QCoreApplication>
#include <QEvent>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

PaintRelay::PaintRelay(std::function<void(AVFrame*)> deliver) : deliver(std::move(deliver)) {}

PaintRelay::~PaintRelay()
{
    for (AVFrame* frame : mailbox)
        av_frame_free(&frame);
}

void PaintRelay::Post(AVFrame* frame)
{
    std::lock_guard<std::mutex> locker(lock);
    mailbox.push_back(frame);
    if (!wakePosted) {
        wakePosted = true;
        QCoreApplication::postEvent(this, new QEvent(WakeEvent));
    }
}

void PaintRelay::customEvent(QEvent* event)
{
    if (event->type() != WakeEvent)
        return;
    std::deque<AVFrame*> arrived;
    {
        // Cleared under the same lock as the swap, the flag makes the next Post send a fresh
        // event. Delivery runs unlocked, so deliver may itself call Post.
        std::lock_guard<std::mutex> locker(lock);
        arrived.swap(mailbox);
        wakePosted = false;
    }
    for (AVFrame* frame : arrived)
        deliver(frame);
}
