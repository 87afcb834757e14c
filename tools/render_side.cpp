// Renders the side area's screens into PNG files, so that they can be looked
// at: welcome screen, course list (a course with what the learner has done
// of it and "Continue"), content screen with a current item, an open segment
// and rows watched, opened and done, search results (the course list's found
// through the other keyboard's letters), download list rows in several
// states, grouped by course, the "Download All" question (and its refusal
// for want of room), and the settings. Usage:
//   render_side <English|Farsi|...> <output folder>
// Each screen is drawn at the side area's width (350) and at the full width
// of a narrow window (598), into <output>/<language>-<screen>-<width>.png.
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownload.h"
#include "downloads/WDownloadAll.h"
#include "library/DownloadPlan.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SearchFold.h"
#include "library/WContent.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "library/WatchedSeconds.h"
#include "playback/MediaFile.h"
#include "settings/SSettings.h"
#include "store/CourseStore.h"
#include "store/ProgressStore.h"
#include "support/SideFixture.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>
#include <memory>

namespace {
void Save(QWidget& side, const QString& folder, const QString& language, const QString& screen, int width,
          int height)
{
    side.setFixedSize(width, height);
    side.show();
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    const QString path = QDir(folder).filePath(QStringLiteral("%1-%2-%3.png").arg(language, screen).arg(width));
    side.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

constexpr qint64 MiB = 1024 * 1024;

// Grabs an open themed dialog into a file and closes it.
void SaveDialog(QWidget* dialog, const QString& folder, const QString& name)
{
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    dialog->grab().save(path);
    std::printf("%s\n", qPrintable(path));
    dialog->close();
    dialog->deleteLater();
}

QString LectureId(int n)
{
    return QStringLiteral("%1").arg(n + 0xb0000, 24, 16, QLatin1Char('0'));
}

qint64 LectureSize(int n, qint64 size)
{
    return size + (n % 7) * 13 * MiB;
}

// Lectures in segments of 20, each with a low-quality file a third of its size.
QJsonArray Lectures(int count, qint64 size)
{
    QJsonArray items;
    for (int n = 1; n <= count; ++n) {
        if (n % 20 == 1)
            items.append(QJsonObject{{"_id", LectureId(1000 + n)}, {"type", "seg"}, {"stat", 1},
                                     {"name", QStringLiteral("بخش %1").arg(n / 20 + 1)}});
        const qint64 own = LectureSize(n, size);
        items.append(QJsonObject{{"_id", LectureId(n)}, {"type", "vid"}, {"stat", 1}, {"time", 600000},
                                 {"name", QStringLiteral("درس %1: نور و ترکیب‌بندی").arg(n)},
                                 {"size", QJsonArray{own, own / 3}}, {"cdn", QJsonArray{1, 1}}});
    }
    return items;
}

// A lecture's file with so many media bytes after its header (sparse: it
// takes no room).
void WholeFile(const QString& folder, int n, qint64 present)
{
    QFile file(QDir(folder).filePath(MediaFile::FileName(QByteArray::fromHex(LectureId(n).toLatin1()), false)));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray(1, '\x03'));
    file.resize(MediaFile::HeaderLength(3) + present);
}

QJsonObject Info(const QString& name, const QString& description)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("desc"), description}};
}

QByteArray Compact(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QByteArray Seen(int start, int end)
{
    WatchedSeconds seen;
    seen.Add(start, end);
    return seen.Bytes();
}

// The fixture course's welcome text opened, its introduction (59 s) watched
// half way and its podcast (600 s) to the end.
QVector<ProgressStore::Item> Done()
{
    return {{QByteArray::fromHex("c0ffee000000000000000001"), QByteArray(), true},
            {QByteArray::fromHex("c0ffee000000000000000003"), Seen(0, 30), false},
            {QByteArray::fromHex("c0ffee000000000000000004"), Seen(0, 600), false}};
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_side <language> <output folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    SideFixture fixture;
    const QString language = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(output);
    fixture.SetLanguage(language);
    const QJsonObject course = SideFixture::Course();

    const QDir storage(fixture.Env().Root().path());
    storage.mkpath(QStringLiteral("course"));
    QNetworkAccessManager network;

    for (const int width : {350, 598}) {
        WSide side(network);
        side.Build();
        Save(side, output, language, QStringLiteral("welcome"), width, 420);
        if (width == 350) {
            side.AskCourseLink();
            QApplication::processEvents();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<WDialog*>(widget))
                    SaveDialog(dialog, output, language + QStringLiteral("-addcourse.png"));
            }
        }

        const QByteArray lid = QByteArray::fromHex("aaaaaaaaaaaaaaaaaaaaaaaa");
        const QByteArray first = QByteArray::fromHex("c0000000000000000000000a");
        SideFixture::AddCourse(lid, first, storage.filePath(QStringLiteral("course")),
                               Compact(course.value(QStringLiteral("info"))),
                               Compact(course.value(QStringLiteral("data"))), 3);
        for (const ProgressStore::Item& item : Done()) {
            if (item.opened)
                ProgressStore::SetOpened(lid, first, item.id);
            else
                ProgressStore::SetSeen(lid, first, item.id, item.seen);
        }
        CourseStore::SetItem(lid, first, QByteArray::fromHex("c0ffee000000000000000003"));
        SideFixture::AddCourse(lid, QByteArray::fromHex("c0000000000000000000000b"),
                               storage.filePath(QStringLiteral("course")),
                               Info(QStringLiteral("دوره جامع عکاسی دیجیتال"),
                                    QStringLiteral("آموزش عکاسی از مقدمات تا حرفه‌ای، همراه با <b>تمرین‌های عملی</b>.")),
                               2);
        SideFixture::AddCourse(lid, QByteArray::fromHex("c0000000000000000000000c"),
                               storage.filePath(QStringLiteral("gone")),
                               Info(QStringLiteral("An Extremely Long Course Title That Goes On And On Without End"),
                                    QStringLiteral("Its storage folder was moved away.")),
                               1);
        side.ShowCourses();
        Save(side, output, language, QStringLiteral("courses"), width, 480);

        // Typed with the Arabic keyboard's kaf and yeh; the tile is written
        // with the Persian keyboard's.
        SCourses* list = side.Courses();
        const QString typed = QStringLiteral("عكاسي");
        list->SearchButton()->click();
        list->Field()->setText(typed);
        list->Search(SearchFold::Fold(typed));
        Save(side, output, language, QStringLiteral("search-folded"), width, 480);
        list->CloseButton()->click();

        side.OpenCourse(lid, first, storage.filePath(QStringLiteral("course")), course.value(QStringLiteral("info")).toObject(),
                        course.value(QStringLiteral("data")).toArray(), course.value(QStringLiteral("user")).toObject(),
                        Done());
        SCourse* screen = side.Course();
        screen->Rows().at(1)->SetCurrent(true);
        Save(side, output, language, QStringLiteral("course"), width, 640);
        screen->Rows().at(1)->SetCurrent(false);

        screen->SearchButton()->click();
        screen->Field()->setText(QStringLiteral("de"));
        screen->Search(QStringLiteral("de"));
        for (WContent* row : screen->Rows()) {
            if (row->Segment() && !row->Segment()->Open()) {
                QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(row->Segment()->Head(), &click);
            }
        }
        Save(side, output, language, QStringLiteral("search"), width, 560);

        SDownloads* downloads = side.Downloads();
        // The empty list, before anything is added.
        side.ShowDownloads();
        Save(side, output, language, QStringLiteral("downloads-empty"), width, 420);
        const QByteArray cid = QByteArray::fromHex("c0000000000000000000000a");
        const QStringList names{QStringLiteral("Introduction"), QStringLiteral("Podcast: First Steps"),
                                QStringLiteral("Deep Dive into Details"), QStringLiteral("مرور پایانی دوره"),
                                QStringLiteral("A media item whose name is far too long to fit on one row")};
        for (int n = 0; n < names.size(); ++n)
            downloads->Add(lid, cid, QByteArray(11, '\x01') + char(n), false, 1000, names.at(n));
        const QList<WDownload*> rows = downloads->Rows();
        rows.at(1)->SetSpinner(0);
        rows.at(2)->SetPercent(42);
        rows.at(2)->SetSpinner(0);
        rows.at(3)->SetStatus(2, 5);
        rows.at(3)->SetPercent(7);
        rows.at(4)->SetStatus(404, 0);
        downloads->Queue().SetCoursePaused(lid, cid, true);

        // The photography course, all of it through "Download All": one
        // lecture whole on the drive, one partly, the rest to come.
        const QByteArray photography = QByteArray::fromHex("c0000000000000000000000e");
        SideFixture::AddCourse(lid, photography, storage.filePath(QStringLiteral("course")),
                               Compact(Info(QStringLiteral("دوره جامع عکاسی دیجیتال"), QString())),
                               Compact(Lectures(60, 150 * MiB)), 2);
        WholeFile(storage.filePath(QStringLiteral("course")), 1, LectureSize(1, 150 * MiB));
        WholeFile(storage.filePath(QStringLiteral("course")), 2, 60 * MiB);
        const auto all = std::make_shared<const DownloadPlan>(
            *DownloadPlan::Stored(lid, photography, DownloadPlan::WholeCourse));
        const DownloadPlan::Listed none = [](const QByteArray&) { return false; };
        downloads->Queue().AddAll(DownloadPlan::Rows(all->For(false, none), lid, photography));
        // A course far larger than any drive, with a name too long for its heading.
        const QByteArray huge = QByteArray::fromHex("c0000000000000000000000d");
        SideFixture::AddCourse(lid, huge, storage.filePath(QStringLiteral("course")),
                               Compact(Info(QStringLiteral("Every Lens Ever Made, With Every Setting Explained"),
                                            QString())),
                               Compact(Lectures(3, 900 * 1024 * 1024 * MiB)), 0);
        downloads->Add(lid, huge, QByteArray::fromHex(LectureId(1).toLatin1()), false, 900 * 1024 * 1024 * MiB,
                       QStringLiteral("Lenses of the Twentieth Century"));
        WDownload* lecture = downloads->Row(downloads->Queue().Rows().at(names.size()).id);
        lecture->SetPercent(40);
        lecture->SetSpinner(0);
        side.ShowDownloads();
        Save(side, output, language, QStringLiteral("downloads"), width, 640);
        QScrollBar* bar = downloads->Scroll()->verticalScrollBar();
        bar->setValue(bar->maximum());
        Save(side, output, language, QStringLiteral("downloads-end"), width, 640);
        bar->setValue(0);

        if (width == 350) {
            // The question of a segment, with the quality to pick, and that
            // of the course far larger than any drive.
            SaveDialog(WDownloadAll::Ask(&side, std::make_shared<const DownloadPlan>(
                                                    *DownloadPlan::Stored(lid, photography, 0)),
                                         none, false, [](bool) {}),
                       output, language + QStringLiteral("-downloadall.png"));
            SaveDialog(WDownloadAll::Ask(&side, std::make_shared<const DownloadPlan>(
                                                    *DownloadPlan::Stored(lid, huge, DownloadPlan::WholeCourse)),
                                         none, false, [](bool) {}),
                       output, language + QStringLiteral("-downloadall-short.png"));
        }

        side.ShowSettings();
        Save(side, output, language, QStringLiteral("settings"), width, 1150);

        SideFixture::Clear();
    }
    return 0;
}
