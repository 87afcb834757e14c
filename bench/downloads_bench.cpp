// "Download All" of a generated course of 5,000 media items in 50 segments
// through the main window: the question (the plan and the drive's free
// space), then the one action that adds every item, timed from the press
// of its button until the window has handled what it caused, with the
// download list hidden (as from a tile or the content screen) and shown.
// Then how the list answers with its 5,000 rows: shown, a progress report,
// a row done, "more", a course held back, and all of it taken off. Each
// against parsing the course's JSON in the same run; medians of the runs.
// Usage: downloads_bench [runs]   (offscreen is fine)
#include "BenchTimes.h"
#include "app/Win.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownloadCourse.h"
#include "library/WSide.h"
#include "support/SideFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// The printed labels and the summary spell out 5,000, the product of these two; change them
// together.
constexpr int Segments = 50;
constexpr int ItemsPerSegment = 100;
// Held against the slower of the two "Download All" medians, and so decides the exit code.
constexpr double LimitMs = 200;

QString Id(int n)
{
    // Pads the hexadecimal number to 24 digits: 1000 becomes 21 zeros followed by 3e8.
    return QStringLiteral("%1").arg(n, 24, 16, QLatin1Char('0'));
}

// Builds one flat array in which each segment is followed by its own items. Segments take the
// numbers 900000 to 900049 and items 1000 to 5999, so no two ids are the same.
QByteArray Items()
{
    QJsonArray items;
    int n = 0;
    for (int segment = 0; segment < Segments; ++segment) {
        items.append(QJsonObject{{"_id", Id(900000 + segment)},
                                 {"type", "seg"},
                                 {"name", QStringLiteral("Chapter %1").arg(segment + 1)},
                                 {"stat", 1}});
        for (int item = 0; item < ItemsPerSegment; ++item, ++n) {
            // The fields vary with n, so that the rows are not all alike. Item 3 is a video with
            // sizes 150021 and 0; item 4 is audio with sizes 150028 and 50004 and a time of
            // 300000. Every third item, starting at 0, has no second size.
            items.append(QJsonObject{{"_id", Id(1000 + n)},
                                     {"type", n % 5 == 4 ? "aud" : "vid"},
                                     {"name", QStringLiteral("Lesson %1: working with part %2 of the project").arg(n).arg(n % 37)},
                                     {"stat", 1},
                                     {"time", 60000 * (n % 90 + 1)},
                                     {"size", QJsonArray{150000 + n * 7, n % 3 ? 50000 + n : 0}},
                                     {"cdn", QJsonArray{3, 3}}});
        }
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

// Gives the last of the open dialogs, or null when there are none; addAll treats null as a
// refusal.
WDialog* Question()
{
    const QList<WDialog*> dialogs = SideFixture::Dialogs();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

// Prints the time and its ratio to the parse time, which evens out some of the difference between
// fast and slow machines: 50 ms against a parse of 20 ms shows as 2.50.
void Line(const char* name, double ms, double reference)
{
    std::printf("%-44s %8.1f ms   %6.2f x parse\n", name, ms, ms / reference);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SideFixture fixture;
    fixture.SetLanguage(QStringLiteral("English"));
    // An argument that is not a number reads as 0 and is raised to 1, so at least one run is made.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QByteArray lid(12, '\x0a');
    const QByteArray cid(12, '\x0c');
    const QByteArray items = Items();
    SideFixture::AddCourse(lid, cid, fixture.Env().Root().path(),
                           QByteArray("{\"name\":\"Generated course\"}"), items, 1);
    std::printf("course: %d media items in %d segments, %.1f KiB of JSON\n", Segments * ItemsPerSegment, Segments,
                items.size() / 1024.0);

    Win win;
    win.resize(1000, 700);
    win.show();
    // What showing the window set off is handled here, before the first measurement.
    BenchTimes::Settle();
    SDownloads* list = win.Side()->Downloads();
    DownloadQueue& queue = list->Queue();

    std::vector<double> parse, ask, addHidden, addShown, show, progress, done, more, hold, remove;
    int added = 0;
    // Set when the question does not appear or its last button is disabled. It ends the runs and
    // skips the summary.
    bool refused = false;
    // Opens the question untimed and then times only the press of its last button and the events
    // that follow. It puts one figure into the given vector, or none on a refusal.
    const auto addAll = [&](std::vector<double>& into) {
        win.DownloadAll(lid, cid, -1);
        QCoreApplication::processEvents();
        WDialog* dialog = Question();
        if (!dialog || !dialog->Buttons().constLast()->isEnabled()) {
            refused = true;
            return;
        }
        into.push_back(BenchTimes::Milliseconds([&] {
            // click() returns only after the button's handler has closed the dialog and run the
            // action; processEvents() then handles what that posted. The dialog itself is deleted
            // in Settle(), after the timing.
            dialog->Buttons().constLast()->click();
            QCoreApplication::processEvents();
        }));
        // Overwritten by each addition, so the summary prints the row count after the last one.
        added = queue.Rows().size();
        BenchTimes::Settle();
    };
    for (int run = 0; run < runs && !refused; ++run) {
        // The reference is taken in every run, next to the figures it is compared with. A failed
        // parse aborts, since its time would make every ratio meaningless.
        parse.push_back(BenchTimes::Milliseconds([&] {
            if (QJsonDocument::fromJson(items).isNull())
                std::abort();
        }));
        ask.push_back(BenchTimes::Milliseconds([&] {
            win.DownloadAll(lid, cid, -1);
            QCoreApplication::processEvents();
        }));
        // This question was only timed, not accepted; it has to go before addAll opens its own and
        // looks for the last dialog.
        SideFixture::CloseDialogs();
        BenchTimes::Settle();

        // Switches the side pane to the courses, so that the first addition meets a hidden
        // download list.
        win.Side()->ShowCourses();
        BenchTimes::Settle();
        addAll(addHidden);
        if (refused)
            break;
        show.push_back(BenchTimes::Milliseconds([&] {
            win.Side()->ShowDownloads();
            QCoreApplication::processEvents();
            // grab() renders the list into a pixmap, so the figure includes drawing it even where
            // there is no screen.
            list->grab();
        }));
        // Both reports below go to this one row, first at 0.5 and then at 1, so the row is
        // finished from a state already in progress.
        const qint64 first = queue.Rows().constFirst().id;
        progress.push_back(BenchTimes::Milliseconds([&] {
            queue.Report(first, 0.5, 0, 0);
            QCoreApplication::processEvents();
        }));
        done.push_back(BenchTimes::Milliseconds([&] {
            queue.Report(first, 1, -1, 0);
            QCoreApplication::processEvents();
        }));
        WDownloadCourse* group = list->Group(lid, cid);
        more.push_back(BenchTimes::Milliseconds([&] {
            group->MoreButton()->click();
            QCoreApplication::processEvents();
        }));
        hold.push_back(BenchTimes::Milliseconds([&] {
            group->PauseButton()->click();
            QCoreApplication::processEvents();
        }));
        group->PauseButton()->click();
        remove.push_back(BenchTimes::Milliseconds([&] {
            queue.RemoveCourse(lid, cid);
            QCoreApplication::processEvents();
        }));
        BenchTimes::Settle();

        // Again with the list on screen: its figures count the new rows too.
        addAll(addShown);
        // Empties the queue of the course again, so that the next run also starts without its
        // rows. This removal is not timed: remove holds one figure per run, taken with the first
        // addition.
        queue.RemoveCourse(lid, cid);
        BenchTimes::Settle();
    }
    // Returns before any median is worked out, because some vectors may be empty and Median would
    // then give -1.
    if (refused) {
        std::printf("the drive of %s has no room for the course: nothing measured\n",
                    qPrintable(fixture.Env().Root().path()));
        return 1;
    }

    const double reference = BenchTimes::Median(parse);
    std::printf("rows added in one action: %d; medians of %d runs\n", added, runs);
    Line("parse the course's JSON (reference)", reference, reference);
    Line("question: plan and free space", BenchTimes::Median(ask), reference);
    Line("Download All, list hidden", BenchTimes::Median(addHidden), reference);
    Line("Download All, list shown", BenchTimes::Median(addShown), reference);
    Line("show the list of 5,000 rows", BenchTimes::Median(show), reference);
    Line("a progress report", BenchTimes::Median(progress), reference);
    Line("a row done", BenchTimes::Median(done), reference);
    Line("\"more\" of a course", BenchTimes::Median(more), reference);
    Line("a course held back", BenchTimes::Median(hold), reference);
    Line("all of a course taken off", BenchTimes::Median(remove), reference);
    // The slower case counts: medians of 150 and 210 ms give 210, which prints OVER and returns 1.
    // Exactly 200 ms is still within the limit.
    const double slowest = std::max(BenchTimes::Median(addHidden), BenchTimes::Median(addShown));
    std::printf("Download All of 5,000 items: %.1f ms, %s the %.0f ms limit\n", slowest,
                slowest <= LimitMs ? "within" : "OVER", LimitMs);
    return slowest <= LimitMs ? 0 : 1;
}
