// Builds the content screen of a generated course of 5,000 items in 50
// segments from its JSON documents, without and with what a learner has done
// of it (read from the database as the window reads it), runs search filter
// passes over it, and builds the course list that holds it; each against parsing the same documents with
// QJsonDocument in the same run. Prints the medians and the ratios, and the
// build with progress against the build without.
// Usage: side_bench [runs]   (offscreen is fine)
#include "BenchTimes.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WatchedSeconds.h"
#include "store/ProgressStore.h"
#include "store/Transaction.h"
#include "support/SideFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Kept at 1,000 or below, these numbers cannot run into the item ids, which start at 1000. With
// ItemsPerSegment it also fixes the range StoreProgress walks.
constexpr int Segments = 50;
constexpr int ItemsPerSegment = 100;

// Pads n with zeros to 24 lower-case hex digits, the text form of a 12-byte id: Id(1000) ends in
// 3e8 after 21 zeros.
QString Id(int n)
{
    return QStringLiteral("%1").arg(n, 24, 16, QLatin1Char('0'));
}

// Depends on n alone, so StoreProgress can call it again and get the same type and length that
// went into the document.
QJsonObject Item(int n)
{
    // The pattern repeats every eight items: four videos, one audio, one "txt", one "dls" and one
    // exam. Changing it also changes which items StoreProgress picks.
    static const char* const types[] = {"vid", "vid", "aud", "txt", "dls", "vid", "exm", "vid"};
    const QString type = QLatin1String(types[n % 8]);
    // The offset of 1000 keeps item ids (1000 to 5999) apart from the segment ids (0 to 49). The
    // time below is in milliseconds, from 1 to 90 minutes, except for the two text types.
    QJsonObject item{{"_id", Id(n + 1000)},
                     {"type", type},
                     {"name", QStringLiteral("Lesson %1: working with part %2 of the project").arg(n).arg(n % 37)},
                     {"desc", n % 3 ? QStringLiteral("In this lesson we look at <b>topic %1</b> in detail.").arg(n)
                                    : QString()},
                     {"stat", 1},
                     {"time", type == QLatin1String("txt") || type == QLatin1String("dls") ? 7 : 60000 * (n % 90 + 1)}};
    if (type == QLatin1String("vid") || type == QLatin1String("aud")) {
        item.insert("size", QJsonArray{123456789, 23456789});
        item.insert("cdn", QJsonArray{3, 3});
        item.insert("items", QJsonArray{QJsonObject{{"name", "Start"}, {"time", 0}},
                                        QJsonObject{{"name", "Middle"}, {"time", 300}}});
    } else if (type == QLatin1String("exm")) {
        // Exams sit at n % 8 == 6, so n % 100 == 6 meets one in every second segment (6, 206, 406
        // and so on): 25 of the 625 exams get preq 1.
        item.insert("exam", QJsonObject{{"time", 20}, {"mark", 60}, {"preq", n % 100 == 6 ? 1 : 0}});
        item.insert("items", QJsonArray{QJsonObject{{"q", "one"}}, QJsonObject{{"q", "two"}}});
    } else {
        item.insert("text", QStringLiteral("<p>Body of text %1 with <img src='/img/p%1.png'></p>").arg(n));
    }
    return item;
}

// The array is flat: a "seg" entry is followed by its 100 items, so order alone tells which
// segment an item belongs to. That makes 5,050 entries.
QByteArray Items()
{
    QJsonArray items;
    int n = 0;
    for (int segment = 0; segment < Segments; ++segment) {
        items.append(QJsonObject{{"_id", Id(segment)},
                                 {"type", "seg"},
                                 {"name", QStringLiteral("Chapter %1").arg(segment + 1)},
                                 {"desc", QStringLiteral("What chapter %1 covers.").arg(segment + 1)},
                                 {"stat", 1}});
        // n runs on across segments instead of starting again, which keeps the ids unique and
        // equal to those StoreProgress derives.
        for (int item = 0; item < ItemsPerSegment; ++item)
            items.append(Item(n++));
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

// A learner half way through: every other media item watched in part, a
// third of them to the end, every other text opened.
void StoreProgress(const QByteArray& lid, const QByteArray& cid)
{
    // One transaction spans the writes for the whole course, so they are not committed one by one.
    Transaction storing;
    for (int n = 0; n < Segments * ItemsPerSegment; ++n) {
        // The bytes of the hex id written in the document; with another offset here the progress
        // would belong to no item of the course.
        const QByteArray id = QByteArray::fromHex(Id(n + 1000).toLatin1());
        const QJsonObject item = Item(n);
        const QString type = item.value("type").toString();
        // Of the eight-item pattern this picks slot 0 (a video) and slot 2 (the audio), as the
        // other videos have odd numbers.
        if ((type == QLatin1String("vid") || type == QLatin1String("aud")) && n % 2 == 0) {
            WatchedSeconds seen;
            const int length = item.value("time").toInt() / 1000;
            // For n = 2 the length is 180 s, giving 0 to 60 and then 90 to 120: two separate
            // stretches. For n = 0 it is 60 s, and 30 to 60 lies inside the full range. No length
            // is under 60 s, so the second stretch never passes the end.
            seen.Add(0, n % 3 == 0 ? length : length / 3);
            seen.Add(length / 2, length / 2 + 30);
            ProgressStore::SetSeen(lid, cid, id, seen.Bytes());
        } else if ((type == QLatin1String("txt") || type == QLatin1String("dls")) && n % 2 == 0) {
            ProgressStore::SetOpened(lid, cid, id);
        }
    }
    storing.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SideFixture fixture;
    const QDir folder(fixture.Env().Root().path());
    // Five runs without an argument; zero, a negative number or text that is no number gives one
    // run, so the medians have a value to work on.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QByteArray info = QJsonDocument(QJsonObject{{"name", "Generated course"}, {"desc", "5,000 items"}})
                                .toJson(QJsonDocument::Compact);
    const QByteArray items = Items();
    const QByteArray state = "{\"exams\":[],\"confs\":0}";
    std::printf("documents: %d items in %d segments, %.1f KiB of JSON\n", Segments * ItemsPerSegment, Segments,
                items.size() / 1024.0);

    // Both ids are 12 bytes long and must be the same in StoreProgress, AddCourse and
    // ProgressStore::Course, or the builds with progress would find none.
    const QByteArray lid(12, '\x0a');
    const QByteArray cid(12, '\x0c');
    StoreProgress(lid, cid);
    SideFixture::AddCourse(lid, cid, folder.path(), info, items, 1);
    SCourses list;
    list.resize(350, 800);

    SCourse screen;
    screen.resize(350, 800);
    // Shown and settled before the first run, so that the cost of the first showing stays out of
    // the figures.
    screen.show();
    BenchTimes::Settle();

    std::vector<double> parse, build, filter, clear, open, all, filterAll, clearAll, buildDone, allDone, tiles;
    for (int run = 0; run < runs; ++run) {
        parse.push_back(BenchTimes::Milliseconds([&] {
            const QJsonDocument a = QJsonDocument::fromJson(info);
            const QJsonDocument b = QJsonDocument::fromJson(items);
            const QJsonDocument c = QJsonDocument::fromJson(state);
            // A document that does not parse ends the program, since its time would be a
            // meaningless reference.
            if (a.isNull() || b.isNull() || c.isNull())
                std::abort();
        }));
        // The previous course's rows go before the clock starts. The builds
        // without and with progress take turns in coming first, so that
        // neither pays for what the other left; the one without comes last
        // (untimed when it came first), for the steps after it.
        const auto built = [&](bool withProgress) {
            screen.Load(folder, QJsonObject(), QJsonArray(), QJsonObject());
            BenchTimes::Settle();
            // The clock covers parsing the three documents again, the database read when progress
            // is wanted, the build and the events it posted. The ratio to the plain parse
            // therefore includes one parse.
            return BenchTimes::Milliseconds([&] {
                screen.Load(folder, QJsonDocument::fromJson(info).object(), QJsonDocument::fromJson(items).array(),
                            QJsonDocument::fromJson(state).object(),
                            withProgress ? ProgressStore::Course(lid, cid) : QVector<ProgressStore::Item>());
                QCoreApplication::processEvents();
            });
        };
        if (run % 2 == 0) {
            build.push_back(built(false));
            buildDone.push_back(built(true));
            built(false);
        } else {
            buildDone.push_back(built(true));
            build.push_back(built(false));
        }
        BenchTimes::Settle();
        // The names of 135 of the 5,000 items hold this text (n = 12, 49, 86 and so on). The empty
        // search after it lifts the filter again for the steps that follow.
        filter.push_back(BenchTimes::Milliseconds([&] { screen.Search(QStringLiteral("part 12 ")); }));
        clear.push_back(BenchTimes::Milliseconds([&] { screen.Search(QString()); }));
        open.push_back(BenchTimes::Milliseconds([&] {
            QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers the release directly to the head, without a press before it. The
            // segment changes from run to run and wraps round after 50; the rebuild in each run
            // means it starts closed.
            QCoreApplication::sendEvent(screen.Segments().at(run % Segments)->Head(), &click);
            QCoreApplication::processEvents();
        }));
        // Called for its effect of making the rows; the result is not used. The filter passes
        // after it then work on a screen with its rows in place.
        all.push_back(BenchTimes::Milliseconds([&] {
            screen.Rows();
            QCoreApplication::processEvents();
        }));
        filterAll.push_back(BenchTimes::Milliseconds([&] { screen.Search(QStringLiteral("part 12 ")); }));
        clearAll.push_back(BenchTimes::Milliseconds([&] { screen.Search(QString()); }));

        // Rebuilt untimed, because the rows made above belong to the build without progress.
        built(true);
        BenchTimes::Settle();
        allDone.push_back(BenchTimes::Milliseconds([&] {
            screen.Rows();
            QCoreApplication::processEvents();
        }));
        tiles.push_back(BenchTimes::Milliseconds([&] { list.Load(); }));
        // Lets work left over from the list finish before the next run starts its clock on the
        // parse.
        BenchTimes::Settle();
    }
    const double reference = BenchTimes::Median(parse);
    std::printf("%-44s %8.2f ms\n", "QJsonDocument parse (reference)", reference);
    // A ratio of 3.00 means three times the median parse time of this same run of the program,
    // which makes results from different machines easier to compare.
    const auto print = [reference](const char* what, const std::vector<double>& times) {
        std::printf("%-44s %8.2f ms  ratio %.2f\n", what, BenchTimes::Median(times), BenchTimes::Median(times) / reference);
    };
    print("content screen built (segments closed)", build);
    print("filter pass \"part 12 \" (segments closed)", filter);
    print("filter pass, empty query (segments closed)", clear);
    print("one segment opened (100 rows made)", open);
    print("every row made (worst case)", all);
    print("filter pass \"part 12 \" (every row made)", filterAll);
    print("filter pass, empty query (every row made)", clearAll);
    print("content screen built with progress (closed)", buildDone);
    print("every row made, with progress", allDone);
    print("course list with this course, its progress", tiles);
    // Divides one median by the other rather than pairing up single runs, so one slow run has
    // little effect.
    std::printf("%-44s %8.2f\n", "built with progress / built without", BenchTimes::Median(buildDone) / BenchTimes::Median(build));
    std::printf("%-44s %8.2f\n", "every row, with progress / without", BenchTimes::Median(allDone) / BenchTimes::Median(all));
    return 0;
}
