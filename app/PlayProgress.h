#pragma once

#include "app/ViewingSpans.h"
#include "library/WatchedSeconds.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class ReportQueue;

// What the learner gets out of a play, kept as it goes so that a crash or a
// power cut loses at most the last ten seconds of it: where the item was
// left, the seconds watched and the viewing report. The report stays one
// per play: its uploads row is written when the play has a stretch to
// report and rewritten, never added to, at every later keep; it is sent
// once, when the play stops. A play cut short leaves the row as it was last
// kept, and the next start sends it like any report left queued, so the
// server never hears a stretch twice.
class PlayProgress {
public:
    // Seconds of the item played between two keeps.
    static constexpr int KeepEvery = 10;

    explicit PlayProgress(ReportQueue& reports) : reports(reports) {}

    // A new play of an item of a course.
    void Start(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid);
    // Whether the play has moved far enough since the last keep.
    bool Due(const ViewingSpans& viewing) const;
    // Keeps all of it now (a pause, a seek, ten seconds played). The seconds
    // watched of the item as stored after, when they changed.
    std::optional<WatchedSeconds> Keep(const ViewingSpans& viewing);
    // The play ends: its last stretch is kept, the report completed and,
    // unless the program ends, sent; viewing starts from nothing again.
    std::optional<WatchedSeconds> Stop(ViewingSpans& viewing, bool ending);

private:
    std::optional<WatchedSeconds> KeepWatched(const WatchedSeconds& played);

    ReportQueue& reports;
    QByteArray lid;
    QByteArray cid;
    QByteArray mid;
    int keptAt = 0;
    qint64 report = 0;  // the play's uploads row; 0 before it has one
};
