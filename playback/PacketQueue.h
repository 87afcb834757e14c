#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <mutex>

struct AVPacket;

// The hand-over of one stream's packets from the demultiplexing loop to the
// thread that decodes them. Packets travel in turns: a seek starts a new turn
// and drops what the turn before left queued, and every packet carries its
// turn and the second its turn's pictures are shown from, so that the taker
// knows when to start its decoder anew. A null packet asks the taker to
// decode what its decoder still holds.
//
// The standard lock and conditions, which a thread checker can follow.
class PacketQueue {
public:
    struct Item {
        AVPacket* packet = nullptr;  // the taker's; null: decode what is held
        quint64 turn = 0;
        double landing = 0;  // pictures before this second are not shown; NaN: none
    };

    PacketQueue() = default;
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    // Putter side.
    // Opens the queue for a play, empty, in the given turn; a putter waits
    // while limit packets are queued.
    void Open(quint64 turn, qint64 limit);
    // Queues a packet (the queue owns it), waiting while the queue is full;
    // frees it and returns false when halted.
    bool Put(AVPacket* packet);
    // Frees the queued packets; those put from now on belong to the new turn.
    void Restart(quint64 turn, double landing);
    // Returns once everything put has been taken and the taker asks for more,
    // or the queue is halted.
    void WaitDone();

    // Any thread. Frees the queued packets; nothing waits any more.
    void Halt();

    // Taker side. Waits for the next item; false when halted.
    bool Take(Item& item);

private:
    void FreeAll();

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Item> items;
    qint64 limit = 1;
    quint64 turn = 0;
    double landing = 0;
    bool halted = true;
    bool taking = false;  // the taker waits for an item
};
