/*
 * Polls the condition by sleeping in the calling thread; one that already holds returns at once,
 * without any sleep.
 */
#include "downloads/ReleaseWait.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int LookEveryMs = 5;
}  // namespace

bool ReleaseWait::Until(const std::function<bool()>& released)
{
    QElapsedTimer waited;
    waited.start();
    while (!released()) {
        if (waited.elapsed() >= LongestMs)
            return false;
        QThread::msleep(LookEveryMs);
    }
    return true;
}
