/*
 * Turns the decoder's position reports into stretches of playing. Report moves the end of the
 * running stretch, a seek or Stop closes it through EndStretch, and Payload packs the closed ones
 * into bytes.
 */
#include "app/ViewingSpans.h"

#include <QDataStream>
#include <algorithm>
#include <limits>

namespace {
constexpr int UnitSeconds = 5;
}

void ViewingSpans::Report(int second, bool afterSeek)
{
    if (afterSeek) {
        // Closed before start moves, while both ends are still the old stretch's: 10 to 42 becomes
        // units 2 to 8.
        EndStretch();
        start = second;
    }
    position = second;
    known = true;
}

QVector<ViewingSpans::Span> ViewingSpans::Stop()
{
    EndStretch();
    QVector<Span> recorded;
    recorded.swap(spans);
    position = 0;
    start = 0;
    known = false;
    watched = WatchedSeconds();
    return recorded;
}

QVector<ViewingSpans::Span> ViewingSpans::SoFar() const
{
    // Ending the stretch on a copy leaves the running one open here.
    ViewingSpans now = *this;
    now.EndStretch();
    return now.spans;
}

WatchedSeconds ViewingSpans::Watched() const
{
    WatchedSeconds played = watched;
    played.Add(start, position);
    return played;
}

void ViewingSpans::EndStretch()
{
    watched.Add(start, position);
    // Exactly 5 seconds is dropped, 6 is kept; the seconds above count either way.
    if (position - start > UnitSeconds)
        spans.append({Unit(start), Unit(position)});
}

qint16 ViewingSpans::Unit(int seconds)
{
    // Half a unit rounds away from zero; 45 hours and more do not fit 16 bits.
    const int units = (seconds + (seconds < 0 ? -UnitSeconds : UnitSeconds) / 2) / UnitSeconds;
    return qint16(std::clamp<int>(units, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

QByteArray ViewingSpans::Payload(const QByteArray& itemId, const QVector<Span>& spans)
{
    QByteArray payload = itemId;
    // Append keeps the identifier bytes in front; each span adds four.
    QDataStream out(&payload, QIODevice::Append);
    out.setByteOrder(QDataStream::BigEndian);
    for (const Span& span : spans)
        out << span.first << span.second;
    return payload;
}
