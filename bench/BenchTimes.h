#pragma once

#include <functional>
#include <vector>

// What the side area's benchmarks time with: how long a piece of work
// takes, the median of the runs, and letting the window settle between them.
class BenchTimes {
public:
    static double Milliseconds(const std::function<void()>& work);
    static double Median(std::vector<double> values);
    // Deletes what was deleted later and handles what is pending.
    static void Settle();
};
