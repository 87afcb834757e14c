#pragma once

#include "library/WatchedSeconds.h"

#include <QByteArray>
#include <QPair>
#include <QVector>
#include <QtGlobal>

// What the learner watched of the playing media item: each stretch played
// without a seek, in units of five seconds, once it is longer than five
// seconds. The stretches of an item make its viewing report when it stops.
// The same stretches, to the second and however short, are what the learner
// has watched of the item in this play.
class ViewingSpans {
public:
    using Span = QPair<qint16, qint16>;

    // A position report of the decoder: the play head is at second; after a
    // seek the stretch before it ends where the play head last was.
    void Report(int second, bool afterSeek);
    // The item stops: the last stretch ends, the recorded ones are handed
    // over and everything starts from nothing again.
    QVector<Span> Stop();

    // The last second reported for the item.
    int Position() const { return position; }
    // Whether the item reported a position at all (it may have stopped or
    // failed before it got that far).
    bool Known() const { return known; }
    const QVector<Span>& Recorded() const { return spans; }
    // The stretches recorded so far with the running one, as the report
    // would hold them if the item stopped now.
    QVector<Span> SoFar() const;
    // The seconds played in this play so far, the running stretch included.
    WatchedSeconds Watched() const;

    // A second in five-second units, rounded to the nearest unit.
    static qint16 Unit(int seconds);
    // The report's payload: the item's 12 identifier bytes, then each span's
    // start and end as big-endian signed 16-bit integers.
    static QByteArray Payload(const QByteArray& itemId, const QVector<Span>& spans);

private:
    void EndStretch();

    int position = 0;
    int start = 0;
    bool known = false;
    QVector<Span> spans;
    WatchedSeconds watched;
};
