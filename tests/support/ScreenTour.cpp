/*
 * Leads a real window through the program's screens in a fixed order and hands each to a callback
 * under a name, from "welcome" to "exam". Walk prepares the fixture and language and owns the
 * window, and Steps drives it, waiting for each state before going on. The first state that is not
 * reached ends the tour with a text saying which; an empty result means that it went all the way.
 */
#include "support/ScreenTour.h"

#include "app/Win.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownload.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "support/ExamFixture.h"
#include "support/WinFixture.h"

#include <QCoreApplication>
#include <QtTest>

namespace {
// Milliseconds for the steps that start a video or an exam; the other waits keep Wait's shorter
// default.
constexpr int Patience = 30000;

void Publish(WinFixture& fixture, bool farsi)
{
    ExamFixture::Settings exam;
    exam.questions = 2;
    // The order matters: Steps finds the text, the video and the exam as rows 0, 1 and 2.
    fixture.Publish({WinFixture::Text(QByteArray::fromHex("7e0000000000000000000001"),
                                      farsi ? QString::fromUtf8("به دوره خوش آمدید") : QStringLiteral("Welcome")),
                     WinFixture::Media("av.mave", farsi ? QString::fromUtf8("درس اول") : QStringLiteral("Lesson one")),
                     ExamFixture::Item(ExamFixture::ExamId(1), exam)});
}

bool Wait(const std::function<bool()>& reached, int patience = 5000)
{
    return QTest::qWaitFor(reached, patience);
}

QString Steps(WinFixture& fixture, const QString& language, Win& win, const ScreenTour::Look& look)
{
    if (!Wait([&] { return win.isVisible(); }))
        return QStringLiteral("the window did not show");
    auto show = [&](const QString& screen) {
        // Lets pending layout and paint events run first, so that the callback meets the screen as
        // it has settled.
        QCoreApplication::processEvents();
        look(win, screen);
    };

    show(QStringLiteral("welcome"));
    // Published only after the welcome screen has been shown, so that one is seen before the
    // course exists.
    Publish(fixture, language == QLatin1String("Farsi"));
    win.Side()->ShowCourses();
    show(QStringLiteral("courses"));
    win.Side()->AskCourseLink();
    // The dialog is awaited by polling, and closed again below before the course is opened, so it
    // does not cover the later screens.
    if (!Wait([] { return !SideFixture::Dialogs().isEmpty(); }))
        return QStringLiteral("no course link dialog");
    show(QStringLiteral("dialog"));
    SideFixture::CloseDialogs();

    if (!WinFixture::Open(win))
        return QStringLiteral("the course did not open");
    show(QStringLiteral("course"));
    win.Activate(WinFixture::Row(win, 0));
    show(QStringLiteral("text"));
    auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
    if (!media)
        return QStringLiteral("no media row");
    win.Activate(media);
    if (!Wait([&] { return win.State().Now() == WinState::Screen::MediaPlaying; }, Patience))
        return QStringLiteral("the video did not play");
    // The bars come back with activity, as a key or the pointer brings them.
    if (!Wait([&] {
            // Activity is repeated on every poll, so the footer gets a fresh chance to appear
            // until the wait runs out.
            win.Main()->Activity(true);
            return win.Main()->Foot()->isVisible();
        }))
        return QStringLiteral("no footer over the video");
    show(QStringLiteral("media"));
    // Gives the downloads screen a row to show; the wait below holds until that row exists.
    win.AddDownload(media, 0);
    win.Side()->ShowDownloads();
    if (!Wait([&] { return !win.Side()->Downloads()->findChildren<WDownload*>().isEmpty(); }))
        return QStringLiteral("no download row");
    show(QStringLiteral("downloads"));
    win.Side()->ShowSettings();
    show(QStringLiteral("settings"));

    // The exam part starts from a freshly opened course, so the rows are looked up anew and the
    // earlier media pointer is not used again.
    win.CloseCourse();
    if (!WinFixture::Open(win))
        return QStringLiteral("the course did not open again");
    win.Activate(WinFixture::Row(win, 2));
    BLoad* start = win.Main()->ExamOverlay()->StartButton();
    // The button must be visible before the click, which is sent to its centre as a real mouse
    // press.
    if (!Wait([&] { return start->isVisible(); }))
        return QStringLiteral("no exam start button");
    show(QStringLiteral("exam page"));
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    if (!Wait([&] { return win.State().Now() == WinState::Screen::ExamRunning; }, Patience))
        return QStringLiteral("the exam did not start");
    show(QStringLiteral("exam"));
    BLoad* end = win.Main()->ExamOverlay()->EndButton();
    QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
    // The window is destroyed soon after this returns, so the tour first waits until the exam is
    // no longer running.
    if (!Wait([&] { return win.State().Now() != WinState::Screen::ExamRunning; }))
        return QStringLiteral("the exam did not end");
    return QString();
}
}  // namespace

void ScreenTour::Languages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("Farsi") << QStringLiteral("Farsi");
}

QString ScreenTour::Walk(WinFixture& fixture, const QString& language, const Look& look)
{
    // The reset comes before the window is built, so each language starts from the same state, and
    // the language is set by the time the window reads it.
    fixture.Reset();
    fixture.Side().SetLanguage(language);
    QString stopped;
    {
        // The inner block destroys the window before the language is changed again below, so no
        // open window lives through that change.
        Win win;
        stopped = Steps(fixture, language, win, look);
    }
    fixture.Side().SetLanguage(QString());
    return stopped;
}
