#pragma once

#include <QElapsedTimer>

// Paces the progress reports of a transfer: at most one per interval however
// many network reads bring data, so that a fast transfer does not cost a
// cross-thread report (and its receiver's work) for every read. The reports
// that matter are forced: the first and the one that completes the file.
class ProgressPace {
public:
    static constexpr int IntervalMs = 100;

    // Whether to report now. A report not due is remembered as pending.
    bool Due(bool force = false);
    // Reads were held back since the last report.
    bool Pending() const { return pending; }
    // Until a held-back report is due: a transfer that stalls still reports
    // what it brought before the stall.
    int RemainingMs() const;
    // The next report is due at once.
    void Reset();

private:
    QElapsedTimer clock;
    bool pending = false;
};
