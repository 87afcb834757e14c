/*
 * Passes packets from a putter to a taker through a bounded queue, each stamped with the turn and
 * landing in force when it was put. Open must come before use; Restart swaps the contents and the
 * stamps in one locked step, so old packets never carry a new turn. One condition serves every
 * waiter, hence notify_all throughout.
 */
#include "playback/PacketQueue.h"

#include <cmath>

extern "C" {
#include <libavcodec/packet.h>
}

using Guard = std::lock_guard<std::mutex>;
using Lock = std::unique_lock<std::mutex>;

PacketQueue::~PacketQueue()
{
    Halt();
}

void PacketQueue::Open(quint64 first, qint64 most)
{
    Guard locker(lock);
    FreeAll();
    limit = most;
    turn = first;
    landing = std::nan("");
    halted = false;
}

bool PacketQueue::Put(AVPacket* packet)
{
    Lock locker(lock);
    changed.wait(locker, [this] { return halted || qint64(items.size()) < limit; });
    if (halted) {
        av_packet_free(&packet);
        return false;
    }
    items.push_back({packet, turn, landing});
    changed.notify_all();
    return true;
}

void PacketQueue::Restart(quint64 next, double from)
{
    Guard locker(lock);
    FreeAll();
    turn = next;
    landing = from;
    changed.notify_all();
}

void PacketQueue::WaitDone()
{
    Lock locker(lock);
    // An empty queue is not enough: the last packet may still be in work until the taker comes
    // back to Take.
    changed.wait(locker, [this] { return halted || (items.empty() && taking); });
}

void PacketQueue::Halt()
{
    Guard locker(lock);
    FreeAll();
    halted = true;
    changed.notify_all();
}

bool PacketQueue::Take(Item& item)
{
    Lock locker(lock);
    taking = true;
    // Wakes a putter waiting for everything to be taken.
    changed.notify_all();
    changed.wait(locker, [this] { return halted || !items.empty(); });
    taking = false;
    if (halted)
        return false;
    item = items.front();
    items.pop_front();
    changed.notify_all();
    return true;
}

// The caller must hold the lock.
void PacketQueue::FreeAll()
{
    for (Item& item : items)
        av_packet_free(&item.packet);
    items.clear();
}
