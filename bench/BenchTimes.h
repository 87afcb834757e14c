#pragma once

#include <functional>
#include <vector>

// What the benchmarks time with: how long a piece of work takes, the median
// of the runs, waiting for a result, and letting the window settle between runs.
class BenchTimes {
public:
    static double Milliseconds(const std::function<void()>& work);
    // -1, a time no run can take, when there are no runs.
    static double Median(std::vector<double> values);
    // Runs the event loop until done() or the time-out; false on time-out.
    // The loop sleeps until an event comes (a timer of tickMs bounds the
    // sleep), so that waiting takes no processor time from what is measured.
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs, int tickMs = 5);
    // Deletes what was deleted later and handles what is pending.
    static void Settle();
};
