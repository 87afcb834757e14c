/*
 * Drives WMain inside a plain host window and reads the outcome from its widgets: visibility,
 * geometry, stacking order, cursor and pixel colours. Each test gets a new Config and a new area
 * from init(), and cleanup() destroys the area with its window. Open() gives the area its course,
 * which is also the point where changed drawing settings take effect; after that, calls such as
 * Started, Text, Exam, Loading and Error choose what is shown. AutoHide is also tested alone, fed
 * one report at a time instead of waiting for real seconds.
 */
#include "app/config/Config.h"
#include "controls/AutoHide.h"
#include "controls/BButton.h"
#include "controls/WFoot.h"
#include "controls/WHead.h"
#include "controls/WLogo.h"
#include "controls/WMain.h"
#include "errors/MError.h"
#include "exam/MExam.h"
#include "exam/MText.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WText.h"
#include "store/Database.h"
#include "support/TestEnv.h"
#include "support/Theme.h"
#include "video/MImage.h"
#include "video/MLoad.h"
#include "video/MVideoC.h"
#include "video/MVideoG.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

extern "C" {
#include <libavutil/frame.h>
}

Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// Two plain colours that cannot be confused, so a single pixel tells which picture is shown. PNG
// keeps them exact.
const QColor courseColour(0, 200, 0);
const QColor ownColour(200, 0, 200);

// Only the type "aud" sets the audio flag. The tests pass the raw pointer on to the area, so the
// returned object has to stay alive while the area shows it.
std::unique_ptr<WMedia> Media(const QString& type, int seconds = 60, const QString& image = QString())
{
    ContentRow row;
    row.kind = ContentRow::MediaKind;
    row.type = type;
    row.title = QStringLiteral("Item");
    row.media.audio = type == QLatin1String("aud");
    row.media.title = row.title;
    row.media.image = image;
    row.media.seconds = seconds;
    return std::make_unique<WMedia>(row);
}

AVFrame* Frame()
{
    // Format, width and height have to be set before av_frame_get_buffer, which works out the size
    // of the allocation from them. The pixels are left unset, since the tests only care that a
    // picture arrives.
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = 16;
    frame->height = 9;
    if (av_frame_get_buffer(frame, 0) < 0)
        qFatal("no frame buffer");
    return frame;
}

QImage Icon(const QIcon& icon)
{
    // QIcon has no comparison of its own, so icons are compared as rendered pixels at one fixed
    // size.
    return icon.pixmap(22, 22).toImage();
}
}  // namespace

// The player area: which overlay shows, where the picture goes, when the
// bars hide, and the video surface it keeps.
class TestPlayerArea : public QObject {
    Q_OBJECT

    TestEnv env;
    std::unique_ptr<Config> config;
    QTemporaryDir pictures;
    // The main window's black frame around the area.
    std::unique_ptr<QWidget> window;
    // Owned by the window as its child widget, so it is gone after cleanup() and has to be set
    // again in init().
    WMain* area = nullptr;

    void Open()
    {
        // course.png is the picture that audio items without one of their own fall back to.
        area->Course(QDir(pictures.path()), QStringLiteral("course.png"));
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
        TestTheme::Install();
        QVERIFY(OpenDatabase());
        config = std::make_unique<Config>();
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(courseColour);
        QVERIFY(picture.save(pictures.filePath(QStringLiteral("course.png"))));
        picture.fill(ownColour);
        QVERIFY(picture.save(pictures.filePath(QStringLiteral("own.png"))));
    }

    void init()
    {
        // The old object is destroyed first. Assigning the new one directly would build it while
        // the old one still existed, so two would be alive for a moment.
        config.reset();
        config = std::make_unique<Config>();
        window = std::make_unique<QWidget>();
        // The rule names the object, so the black background applies to the host window alone and
        // is not handed on to the area's widgets.
        window->setStyleSheet(QStringLiteral("QWidget#frame {background: #000}"));
        window->setObjectName(QStringLiteral("frame"));
        window->resize(900, 560);
        area = new WMain(window.get());
        area->Build();
        area->setGeometry(0, 0, 900, 560);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void letterBox_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("video");
        QTest::addColumn<QRect>("picture");
        // The width fills the area, and 1000 * 1080 / 1920 = 562.5 gives a height of 563. The
        // remaining 437 is halved to a top edge of 218.
        QTest::newRow("wide picture, square area") << QSize(1000, 1000) << QSize(1920, 1080)
                                                   << QRect(0, 218, 1000, 563);
        // Here the height fills the area: 600 * 1080 / 1920 = 337.5 gives a width of 338, and
        // (1000 - 338) / 2 = 331 is the left edge.
        QTest::newRow("tall picture") << QSize(1000, 600) << QSize(1080, 1920) << QRect(331, 0, 338, 600);
        QTest::newRow("same shape") << QSize(640, 360) << QSize(1280, 720) << QRect(0, 0, 640, 360);
    }

    void letterBox()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, video);
        QFETCH(QRect, picture);
        Open();
        // The item starts at a size that differs from every row, so the expected geometry can only
        // come from a new layout on the later resize.
        area->resize(640, 480);
        const auto item = Media(QStringLiteral("vid"));
        area->Started(item.get(), video.width(), video.height());
        area->resize(size);
        QVERIFY(!area->VideoWidget()->isHidden());
        QCOMPARE(area->VideoWidget()->geometry(), picture);
        // The footer takes the lowest 125 pixels over the full width, whatever the shape of the
        // picture.
        QCOMPARE(area->Foot()->geometry(), QRect(0, size.height() - 125, size.width(), 125));
        QCOMPARE(area->Head()->width(), size.width());
        QCOMPARE(area->ErrorOverlay()->geometry(), QRect(QPoint(0, 0), size));
        QCOMPARE(area->SideButton()->pos(), QPoint(size.width() - 48, size.height() - 48));
    }

    void stackingOrder()
    {
        Open();
        // Qt keeps sibling widgets in their parent's child list from bottom to top, so a position
        // in this list is a stacking level.
        QList<QWidget*> order;
        for (QObject* child : area->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                order << widget;
        const QList<QWidget*> expected{area->VideoWidget(), area->Still(),      area->LoadingOverlay(),
                                       area->ExamOverlay(), area->TextView(),   area->SideButton(),
                                       area->ErrorOverlay(), area->Foot(),      area->LogoView(),
                                       area->Head()};
        // indexOf gives -1 for a widget that is not a child of the area. Starting from -1 makes
        // even the first one fail in that case.
        int last = -1;
        for (QWidget* widget : expected) {
            const int at = order.indexOf(widget);
            QVERIFY2(at > last, widget->metaObject()->className());
            last = at;
        }
    }

    void autoHideTicks_data()
    {
        QTest::addColumn<QString>("reports");  // a: activity, i: idle second
        QTest::addColumn<QString>("results");  // s: show, h: hide, -: nothing
        // The third idle second in a row hides the bars, and further idle seconds report nothing
        // more.
        QTest::newRow("three idle seconds") << "aiiiii" << "s--h--";
        // Two idle seconds are wiped out by the activity, so three more are needed before the
        // hide. Activity after that shows the bars again.
        QTest::newRow("activity restarts the count") << "iiaiiia" << "--s--hs";
        QTest::newRow("only activity") << "aaa" << "sss";
    }

    void autoHideTicks()
    {
        QFETCH(QString, reports);
        QFETCH(QString, results);
        AutoHide hide;
        QString got;
        for (QChar report : reports) {
            // An empty result means no change, which is different from false, the order to hide.
            const std::optional<bool> shown = hide.Tick(report == 'a');
            got += !shown ? '-' : *shown ? 's' : 'h';
        }
        QCOMPARE(got, results);
    }

    void barsHideAfterThreeIdleSecondsAndThePointerInFullScreen()
    {
        Open();
        window->showFullScreen();
        const auto item = Media(QStringLiteral("vid"));
        area->Started(item.get(), 1280, 720);
        QVERIFY(area->Foot()->isVisible() && area->Head()->isVisible());
        // Each call with false stands for one idle second, so the third one hides the bars.
        area->Activity(false);
        area->Activity(false);
        QVERIFY(area->Foot()->isVisible() && area->Head()->isVisible());
        area->Activity(false);
        QVERIFY(!area->Foot()->isVisible() && !area->Head()->isVisible());
        QCOMPARE(area->cursor().shape(), Qt::BlankCursor);
        area->Activity(true);
        QVERIFY(area->Foot()->isVisible() && area->Head()->isVisible());
        QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);

        window->showNormal();
        for (int i = 0; i < 3; ++i)
            area->Activity(false);
        QVERIFY(!area->Head()->isVisible());
        QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);  // the pointer stays outside full screen
        area->Started(item.get(), 1280, 720);  // a new item brings the bars back
        QVERIFY(area->Foot()->isVisible() && area->Head()->isVisible());
    }

    void textAndExamKeepTheFooterAway()
    {
        Open();
        ContentRow row;
        row.kind = ContentRow::TextKind;
        row.title = QStringLiteral("Reading");
        row.html = QStringLiteral("<p>words</p>");
        WText text(row);
        row.kind = ContentRow::ExamKind;
        WExam exam(row);
        const auto media = Media(QStringLiteral("vid"));
        area->Started(media.get(), 1280, 720);
        // Text comes first and the exam second, so the second pass also proves that an exam takes
        // the place of a visible text.
        for (int shown = 0; shown < 2; ++shown) {
            if (shown == 0) {
                area->Text(&text);
                QVERIFY(area->TextView()->isVisible());
                QVERIFY(area->TextView()->toPlainText().contains(QStringLiteral("words")));
                // The upper 70 pixels stay free for the head, which leaves 560 - 70 = 490.
                QCOMPARE(area->TextView()->geometry(), QRect(0, 70, 900, 490));
            } else {
                area->Exam(&exam);
                QVERIFY(!area->TextView()->isVisible());
                QVERIFY(area->ExamOverlay()->isVisible());
                QCOMPARE(area->ExamOverlay()->Exam(), &exam);
                QCOMPARE(area->ExamOverlay()->geometry(), QRect(0, 70, 900, 490));
            }
            QVERIFY(!area->MediaMode());
            QVERIFY(area->SideButton()->isVisible());
            QCOMPARE(area->SideButton()->geometry(), QRect(900 - 48, 560 - 48, 34, 34));
            QVERIFY(!area->Foot()->isVisible());
            // Activity normally brings back both bars; outside media it may bring back only the
            // head.
            area->Activity(true);
            QVERIFY(!area->Foot()->isVisible());
            QVERIFY(area->Head()->isVisible());
            QVERIFY(area->VideoWidget()->isHidden());
        }
    }

    void audioItemsShowTheirPicture_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("its own picture") << "own.png" << ownColour;
        QTest::newRow("the course picture") << "" << courseColour;
    }

    void audioItemsShowTheirPicture()
    {
        QFETCH(QString, image);
        QFETCH(QColor, colour);
        Open();
        const auto video = Media(QStringLiteral("vid"));
        // A video goes first, so the test covers the change from a visible video surface to a
        // still picture.
        area->Started(video.get(), 1280, 720);
        const auto audio = Media(QStringLiteral("aud"), 60, image);
        area->Started(audio.get(), 0, 0);
        QVERIFY(area->VideoWidget()->isHidden());
        QVERIFY(area->Still()->isVisible());
        // The middle of the 900 by 560 area. A plain picture keeps its colour when scaled, so the
        // exact size drawn does not matter.
        QCOMPARE(area->Still()->grab().toImage().pixelColor(450, 280), colour);
        QVERIFY(area->Foot()->isVisible());
    }

    void oneOverlayAtATime()
    {
        // Checked before Open(), because it concerns an area that has not been given a course yet.
        QVERIFY(area->LogoView()->isVisible());  // what a new area shows
        Open();
        area->Loading(0.4, QString());
        QVERIFY(!area->LogoView()->isVisible());
        QVERIFY(area->LoadingOverlay()->isVisible());
        area->Paint(Frame());  // the first picture ends the loading display
        QVERIFY(!area->LoadingOverlay()->isVisible());

        area->Error(3, 5, QString());
        QVERIFY(area->ErrorOverlay()->isVisible());
        area->Loading(0, QString());
        QVERIFY(!area->ErrorOverlay()->isVisible());
        area->Logo();
        QVERIFY(area->LogoView()->isVisible());
        QVERIFY(!area->LoadingOverlay()->isVisible());
        // The logo is stacked above the error overlay, so it has to be hidden for the error to be
        // seen.
        area->Error(11, 2, QString());  // shown above where the logo was
        QVERIFY(area->ErrorOverlay()->isVisible() && !area->LogoView()->isVisible());
        area->Picture();
        QVERIFY(!area->ErrorOverlay()->isVisible());
        QVERIFY(area->Still()->isVisible());
        // The head is left out of this list: Clear() is not tested for hiding it.
        const QList<QWidget*> overlays{area->LoadingOverlay(), area->ExamOverlay(), area->TextView(),
                                       area->ErrorOverlay(),
                                       area->Foot(), area->SideButton(), area->LogoView()};
        area->Clear();
        for (QWidget* overlay : overlays)
            QVERIFY(!overlay->isVisible());
        QVERIFY(!area->Still()->isVisible());
        // A picture can still arrive after Clear(). The call has to return normally; nothing
        // further is checked.
        area->Paint(Frame());
    }

    void surfaceFollowsTheDrawingSettings()
    {
        Open();
        QVERIFY(dynamic_cast<MVideoC*>(area->Video()));
        // Whether opening a course after the change made a new surface.
        const auto change = [this](const std::function<void()>& setting) {
            // The QPointer turns null when the old widget is deleted. Comparing addresses would
            // not do, because a new surface could be given the same one.
            const QPointer<QWidget> before = area->VideoWidget();
            setting();
            Open();
            return before.isNull() && area->VideoWidget();
        };
        // Opening a course again with unchanged settings has to keep the surface. The changes
        // below add up, so each line is judged with the earlier settings still in force.
        QVERIFY(!change([] {}));
        QVERIFY(change([this] { config->quality = 2; }));
        QVERIFY(change([this] { config->hardware = true; }));
        // With hardware already on, this setting alone does not lead to a new surface.
        QVERIFY(!change([this] { config->lowComplexity = true; }));
        QVERIFY(change([this] { config->gpu = true; }));
        QVERIFY(dynamic_cast<MVideoG*>(area->Video()));
        // A new child widget normally goes on top of its siblings, so the replacement has to be
        // moved down to position 0 or it would cover the overlays.
        QCOMPARE(area->children().indexOf(area->VideoWidget()), 0);  // still beneath everything
        QVERIFY(area->VideoWidget()->isHidden());
    }

    void sidebarIcons_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("below");
        QTest::addColumn<QString>("icon");
        QTest::newRow("hidden") << false << false << ":/img/side.svg";
        // The position matters only while the sidebar is shown, so both hidden rows expect the
        // same icon.
        QTest::newRow("hidden below") << false << true << ":/img/side.svg";
        QTest::newRow("right") << true << false << ":/img/side_on.svg";
        QTest::newRow("below") << true << true << ":/img/side_on_v.svg";
    }

    void sidebarIcons()
    {
        QFETCH(bool, shown);
        QFETCH(bool, below);
        QFETCH(QString, icon);
        QCOMPARE(WMain::SidebarIcon(shown, below), icon);
        // Starts from the opposite state so that the later call is a real change, and sets the
        // position in between so that the icon has to combine both values.
        area->Sidebar(!shown);
        area->SidebarBelow(below);
        area->Sidebar(shown);
        const QImage expected = Icon(QIcon(icon));
        QCOMPARE(Icon(area->SideButton()->icon()), expected);
        // The area and its footer each have a side button, and the two have to agree.
        QCOMPARE(Icon(area->Foot()->SideButton()->icon()), expected);
    }
};

QTEST_MAIN(TestPlayerArea)
#include "test_player_area.moc"
