#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

struct AVFrame;

// Carries video frames from the player thread to the thread that created the
// decoder (the GUI thread) and hands each one over there, in order. Frames
// wait in a mailbox that this object owns; one posted event wakes its thread
// for all that arrived meanwhile. Frames never delivered (the relay destroyed
// first, or the application ending with some still waiting) are freed with
// the relay, so no frame is lost or freed twice.
class PaintRelay : public QObject {
public:
    // deliver runs in this object's thread and takes ownership of the frame.
    explicit PaintRelay(std::function<void(AVFrame*)> deliver);
    ~PaintRelay() override;

    // Any thread: queues the frame for delivery and gives up ownership.
    void Post(AVFrame* frame);

protected:
    void customEvent(QEvent* event) override;

private:
    std::function<void(AVFrame*)> deliver;
    std::mutex lock;
    std::deque<AVFrame*> mailbox;
    bool wakePosted = false;
};
