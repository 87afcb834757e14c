// Renders the side area's screens into PNG files, so that they can be looked
// at: welcome screen, course list (a course with what the learner has done
// of it and "Continue"), content screen with a current item, an open segment
// and rows watched, opened and done, search results (the course list's found
// through the other keyboard's letters), download list rows in several
// states, and the settings. Usage:
//   render_side <English|Farsi|...> <output folder>
// Each screen is drawn at the side area's width (350) and at the full width
// of a narrow window (598), into <output>/<language>-<screen>-<width>.png.
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownload.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SearchFold.h"
#include "library/WContent.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "library/WatchedSeconds.h"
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
#include <cstdio>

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
                if (auto* dialog = qobject_cast<WDialog*>(widget)) {
                    const QString path = QDir(output).filePath(language + QStringLiteral("-addcourse.png"));
                    dialog->grab().save(path);
                    std::printf("%s\n", qPrintable(path));
                    dialog->close();
                    dialog->deleteLater();
                }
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

        side.OpenCourse(storage.filePath(QStringLiteral("course")), course.value(QStringLiteral("info")).toObject(),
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
        side.ShowDownloads();
        Save(side, output, language, QStringLiteral("downloads"), width, 420);

        side.ShowSettings();
        Save(side, output, language, QStringLiteral("settings"), width, 1150);

        SideFixture::Clear();
    }
    return 0;
}
