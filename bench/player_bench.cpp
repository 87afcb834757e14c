// Figures of the main window playing 1080p items of a course from the course
// server, printed as "name value unit" lines.
//
//   player_bench cpu <file.mave> <24 hex id> <seconds> <from> <to> <side|player>
//     shows the window at 1280x720 (with the side area, or the player area
//     only), plays the item (a complete local file) and prints the CPU seconds the whole process
//     spent per second of media between the position reports of second
//     <from> and second <to>, and the pictures painted per second.
//   player_bench memory <long.mave> <id> <seconds> <short.mave> <id> <seconds> <items>
//     plays the long item (a complete local file) to its end and prints the
//     peak resident memory, then plays <items> items one after another for a
//     few seconds each, fetched from the server while they play (copies of
//     the short file under ids made from <short id>), and prints the
//     resident memory and the memory allocations hold after each one, and
//     their growth from the fifth to the last.
#include "app/Win.h"
#include "app/config/Config.h"
#include "controls/WMain.h"
#include "library/JsonRead.h"
#include "library/WContent.h"
#include "library/WSide.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "support/WinFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>

namespace {
void Print(const char* name, double value, const char* unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

int Fail(const char* what)
{
    std::fprintf(stderr, "player_bench: %s\n", what);
    return 1;
}

// Runs the event loop, sleeping between events as the program does, until
// done() holds; false after the time limit.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 180000)
{
    QEventLoop loop;
    QTimer check;
    bool held = done();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if ((held = done()))
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    check.start(20);
    if (!held)
        loop.exec();
    return held;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A line of /proc/self/status in megabytes (VmRSS, VmHWM).
double StatusMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Resident memory once the allocator handed back what it keeps free, so
// that what stays is what is still in use.
double ResidentMegabytes()
{
    malloc_trim(0);
    return StatusMegabytes("VmRSS:");
}

// What the program's allocations hold now, in every arena: far steadier than
// resident memory, which also counts freed memory the allocator keeps.
double HeapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

struct Item {
    QString file;
    QByteArray id;
    int seconds;
};

// The course with these items (all video with sound), their files on the
// server and the first <local> of them already in the storage folder; false
// when that fails.
bool Publish(WinFixture& fixture, const QVector<Item>& items, int local)
{
    QJsonArray data;
    for (int i = 0; i < items.size(); ++i) {
        const qint64 size = QFileInfo(items[i].file).size() - MediaFile::HeaderLength(MediaFile::CurrentVersion);
        data.append(QJsonObject{{"_id", JsonRead::IdHex(items[i].id)},
                                {"type", "vid"},
                                {"name", QStringLiteral("Item %1").arg(i + 1)},
                                {"stat", 1},
                                {"time", items[i].seconds * 1000},
                                {"size", QJsonArray{double(size), 0}},
                                {"cdn", QJsonArray{1, 0}}});
    }
    fixture.Publish(data);
    for (int i = 0; i < items.size(); ++i) {
        const QString name = MediaFile::FileName(items[i].id, false);
        fixture.Server().AddMediaFile(WinFixture::Lid(), WinFixture::Cid(), name, items[i].file);
        if (i < local && !QFile::link(items[i].file, QDir(fixture.Storage()).filePath(name)))
            return false;
    }
    return true;
}

// The window at 1280x720 with its course open.
bool OpenWindow(Win& win)
{
    win.resize(1280, 720);
    win.show();
    return WinFixture::Open(win);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    qint64 paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The second of the last position report, and whether a media ended (the
// window may go on with the next item at once).
class Position : public QObject {
public:
    explicit Position(Decoder* decoder)
    {
        connect(decoder, &Decoder::Playing, this, [this](int reported, bool) {
            second = reported;
            ended = ended || reported == -2;
        });
    }
    int second = -1;
    bool ended = false;
};

int Cpu(const Item& item, int from, int to, bool playerOnly)
{
    WinFixture fixture;
    fixture.Reset();
    Config::Get().continuePlayback = false;
    if (!Publish(fixture, {item}, 1))
        return Fail("the course cannot be published");
    Win win;
    if (!OpenWindow(win))
        return Fail("the course does not open");
    Position position(win.Engine());
    PaintCounter counter(win.Main()->VideoWidget());
    double start = 0, end = 0;
    qint64 paintsAtStart = 0, paintsAtEnd = 0;
    QObject::connect(win.Engine(), &Decoder::Playing, &win, [&](int second, bool) {
        if (second == from) {
            start = CpuSeconds();
            paintsAtStart = counter.paints;
        }
        if (second == to) {
            end = CpuSeconds();
            paintsAtEnd = counter.paints;
        }
    });
    win.Activate(WinFixture::Row(win, 0));
    if (!WaitUntil([&] { return position.second >= 1; }))
        return Fail("the item does not play");
    if (win.Side()->isVisible() == playerOnly)
        win.ToggleSide();
    if (!WaitUntil([&] { return end > 0 || position.ended; }) || end <= 0)
        return Fail("the item did not play to the end of the measure");
    const QSize surface = win.Main()->VideoWidget()->size();
    std::printf("surface %dx%d window %dx%d player %dx%d\n", surface.width(), surface.height(), win.width(),
                win.height(), win.Main()->width(), win.Main()->height());
    Print("cpu_per_media_second", (end - start) / (to - from), "s/s");
    Print("paints_per_media_second", double(paintsAtEnd - paintsAtStart) / (to - from), "1/s");
    win.StopItem(false, false);
    return 0;
}

int Memory(const Item& long_, const Item& short_, int count)
{
    WinFixture fixture;
    fixture.Reset();
    Config::Get().continuePlayback = false;
    // The copies differ only in the last byte of their ids and headers.
    QTemporaryDir copies;
    QVector<Item> items{long_};
    for (int i = 0; i < count; ++i) {
        QByteArray id = short_.id;
        id[id.size() - 1] = char(i + 1);
        const QString path = copies.filePath(QString::number(i) + ".mave");
        QFile in(short_.file), out(path);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return Fail("the copies cannot be made");
        QByteArray bytes = in.readAll();
        const int at = bytes.indexOf(short_.id);
        if (at < 0)
            return Fail("the short file's header does not hold its id");
        bytes.replace(at, id.size(), id);
        out.write(bytes);
        items.append({path, id, short_.seconds});
    }
    if (!Publish(fixture, items, 1))
        return Fail("the course cannot be published");
    Win win;
    if (!OpenWindow(win))
        return Fail("the course does not open");
    Position position(win.Engine());
    Print("resident_before_play", ResidentMegabytes(), "MB");

    win.Activate(WinFixture::Row(win, 0));
    if (!WaitUntil([&] { return position.ended; }))
        return Fail("the long item did not play to its end");
    Print("peak_resident_long_item", StatusMegabytes("VmHWM:"), "MB");
    win.StopItem(false, false);

    QVector<double> resident, heap;
    for (int i = 1; i <= count; ++i) {
        position.second = -1;
        win.Activate(WinFixture::Row(win, i));
        if (!WaitUntil([&] { return position.second >= 3; }))
            return Fail("an item does not play");
        win.StopItem(false, false);
        if (!WaitUntil([&] { return win.Engine()->PendingPlays() == 0; }))
            return Fail("an item does not stop");
        resident.append(ResidentMegabytes());
        heap.append(HeapMegabytes());
        std::printf("after_item %d resident %.2f MB (anonymous %.2f, files %.2f) heap %.2f MB\n", i, resident.last(),
                    StatusMegabytes("RssAnon:"), StatusMegabytes("RssFile:"), heap.last());
    }
    Print("peak_resident_all", StatusMegabytes("VmHWM:"), "MB");
    const int first = qMin(4, resident.size() - 1);
    Print("resident_growth_from_item_5_to_last", resident.last() - resident.at(first), "MB");
    Print("heap_growth_from_item_5_to_last", heap.last() - heap.at(first), "MB");
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto item = [&](int at) {
        return Item{args[at], QByteArray::fromHex(args[at + 1].toLatin1()), args[at + 2].toInt()};
    };
    if (args.size() == 8 && args[1] == QLatin1String("cpu"))
        return Cpu(item(2), args[5].toInt(), args[6].toInt(), args[7] == QLatin1String("player"));
    if (args.size() == 9 && args[1] == QLatin1String("memory"))
        return Memory(item(2), item(5), args[8].toInt());
    std::fprintf(stderr, "usage: player_bench cpu <file.mave> <id> <seconds> <from> <to> <side|player>\n"
                         "       player_bench memory <long.mave> <id> <seconds> <short.mave> <id> <seconds> <items>\n");
    return 2;
}
