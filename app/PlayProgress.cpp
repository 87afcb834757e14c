#include "app/PlayProgress.h"

#include "net/ReportQueue.h"
#include "store/PositionStore.h"
#include "store/ProgressStore.h"
#include "store/Transaction.h"

#include <cstdlib>

namespace {
constexpr int ViewingReport = -1;
}  // namespace

void PlayProgress::Start(const QByteArray& library, const QByteArray& course, const QByteArray& item)
{
    lid = library;
    cid = course;
    mid = item;
    keptAt = 0;
    report = 0;
}

bool PlayProgress::Due(const ViewingSpans& viewing) const
{
    return viewing.Known() && std::abs(viewing.Position() - keptAt) >= KeepEvery;
}

std::optional<WatchedSeconds> PlayProgress::Keep(const ViewingSpans& viewing)
{
    if (mid.isEmpty() || !viewing.Known())
        return std::nullopt;
    Transaction keeping;
    PositionStore::Save(mid, viewing.Position());
    keptAt = viewing.Position();
    const std::optional<WatchedSeconds> seen = KeepWatched(viewing.Watched());
    const QVector<ViewingSpans::Span> spans = viewing.SoFar();
    if (!spans.isEmpty())
        report = reports.Keep(report, ViewingReport, ViewingSpans::Payload(mid, spans), lid, cid);
    keeping.Commit();
    return seen;
}

std::optional<WatchedSeconds> PlayProgress::Stop(ViewingSpans& viewing, bool ending)
{
    if (mid.isEmpty()) {
        viewing.Stop();
        return std::nullopt;
    }
    Transaction stopping;
    // An item stopped before it reported a position keeps the one saved before.
    if (viewing.Known())
        PositionStore::Save(mid, viewing.Position());
    const std::optional<WatchedSeconds> seen = KeepWatched(viewing.Watched());
    const QVector<ViewingSpans::Span> spans = viewing.Stop();
    const QByteArray payload = ViewingSpans::Payload(mid, spans);
    if (!spans.isEmpty())
        report = reports.Keep(report, ViewingReport, payload, lid, cid);
    // Sent once it lasts: a report sent before its row is stored could be
    // sent again at the next start.
    stopping.Commit();
    if (!spans.isEmpty() && !ending)
        reports.Send(report, ViewingReport, payload, lid, cid);
    Start(QByteArray(), QByteArray(), QByteArray());
    return seen;
}

// What this play watched joins what earlier plays watched of the item; it
// stays here and is never sent.
std::optional<WatchedSeconds> PlayProgress::KeepWatched(const WatchedSeconds& played)
{
    if (played.IsEmpty())
        return std::nullopt;
    WatchedSeconds seen = WatchedSeconds::FromBytes(ProgressStore::Seen(lid, cid, mid));
    seen.Add(played);
    if (!ProgressStore::SetSeen(lid, cid, mid, seen.Bytes()))
        return std::nullopt;
    return seen;
}
