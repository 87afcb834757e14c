/*
 * Measures work by elapsed time and turns the event loop by hand, for benchmarks that run outside
 * exec().
 */
#include "BenchTimes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

double BenchTimes::Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double BenchTimes::Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the middle two: for 1, 2, 3, 4 the index is 2 and the
    // result 3.
    return values[values.size() / 2];
}

bool BenchTimes::WaitFor(const std::function<bool()>& done, int timeoutMs, int tickMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(tickMs);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BenchTimes::Settle()
{
    // Outside a running event loop processEvents() leaves deferred deletions waiting, so they are
    // sent first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
