// A careless learner: the real window under the X server, the course server
// and the sound server's null sink, driven by a few hundred random actions
// from a fixed seed (rows clicked and double-clicked, keys, "Delete File"
// and "Delete Files", downloads added one at a time or all at once, courses
// of the download list held back or taken off, exams started, answered and ended
// with single and double clicks, back to the courses, links dropped, another
// course opened or continued, settings changed, the server slowed, stopped and back, the
// program closed and started again, tile confirmations left open while
// links arrive, the server refusing reports, the sound server restarted, and
// the program killed for real: a child process runs the program's own
// start-up against the same data folder and servers, is driven for a few
// steps and then gets SIGKILL). After every step it checks what must always
// hold:
//   - no exam runs unseen, and what the window believes it shows is shown;
//   - at most one result report per attempt, none for an attempt that was
//     not ended or ran out, and an attempt never vanishes (after a kill it
//     goes on at the next start); an attempt runs only with its page shown;
//   - the course server's report log holds each result the program made
//     once (twice only where a kill or a pulled server cut its answer off),
//     none it did not make, and at the end every one of them;
//   - after a kill, the saved position and seconds watched of what played
//     are at most ten seconds behind what the killed program played;
//   - no confirmation acts on a course that is open or opening;
//   - no file disappears but the deleted item's (or course's) own files;
//   - saved positions move only for the item the learner played;
//   - the seconds watched of an item never shrink and grow only for the
//     item the learner played, and the content screen shows what the
//     database holds of what the learner has done;
//   - the download list is the queue in the database;
//   - the window answers.
// Two courses share one storage folder, which also holds a file of the
// user's own. A failure names the seed and the steps before it.
//
// MARENDO_CARELESS_SEEDS (comma-separated) and MARENDO_CARELESS_STEPS run
// other seeds and lengths than the fixed ones.
#include "app/look/WDialog.h"
#include "app/PlayProgress.h"
#include "app/Win.h"
#include "app/config/Config.h"
#include "controls/BButton.h"
#include "controls/WMain.h"
#include "downloads/DownloadQueue.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownload.h"
#include "downloads/WDownloadAll.h"
#include "downloads/WDownloadCourse.h"
#include "errors/MError.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "exam/MText.h"
#include "exam/WQuestion.h"
#include "library/CourseContent.h"
#include "library/CourseFiles.h"
#include "library/CourseProgress.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "library/WatchedSeconds.h"
#include "settings/SSettings.h"
#include "store/CourseStore.h"
#include "store/ProgressStore.h"
#include "store/UserStates.h"
#include "store/ExamStore.h"
#include "support/ExamFixture.h"
#include "support/ProgramRun.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <signal.h>

namespace {
constexpr int Patience = 30000;
const QByteArray OtherLid = QByteArray::fromHex("4a4b4c4d4e4f505152535455");
const QByteArray OtherCid = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
const QByteArray TextId = QByteArray::fromHex("7e0000000000000000000001");
const QByteArray OtherTextId = QByteArray::fromHex("7e0000000000000000000099");
const QStringList OwnMedia{"av.mave", "audio.mave", "garbage.mave", "long.mave"};
const QStringList OtherMedia{"video.mave"};

QString LinkOf(const QByteArray& lid, const QByteArray& cid)
{
    return QStringLiteral("marendo://%1/%2").arg(QString::fromLatin1(lid.toHex()), QString::fromLatin1(cid.toHex()));
}

QJsonArray OwnItems()
{
    ExamFixture::Settings gate;
    gate.questions = 3;
    gate.mark = 67;
    gate.minutes = 1;
    gate.wait = 1;
    gate.preq = true;
    ExamFixture::Settings online;
    online.questions = 2;
    online.online = true;
    QJsonObject text = WinFixture::Text(TextId, "Welcome");
    text.insert("imgs", QJsonArray{"hello.png"});
    return {text,
            WinFixture::Media("av.mave", "Lecture"),
            WinFixture::Media("audio.mave", "Talk", true),
            WinFixture::Media("garbage.mave", "Broken"),
            ExamFixture::Item(ExamFixture::ExamId(1), gate),
            WinFixture::Media("long.mave", "Gated lecture"),
            ExamFixture::Item(ExamFixture::ExamId(2), online)};
}

QJsonArray OtherItems()
{
    return {WinFixture::Media("video.mave", "Other lecture"), WinFixture::Text(OtherTextId, "Other text")};
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The second half of a reflex double click: what lies under the pointer
// once the first click has changed the page gets the double click and its
// release.
void SecondClickAt(QWidget* window, const QPoint& global)
{
    QWidget* under = QApplication::widgetAt(global);
    if (!under || under->window() != window)
        return;
    const QPoint local = under->mapFromGlobal(global);
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &release);
}

QAction* Entry(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}
}  // namespace

class TestGlCareless : public QObject {
    Q_OBJECT

public:
    // A long walk (many steps, or under a sanitizer) outlasts Qt Test's
    // five minutes for one test function; ctest's own limit still holds.
    TestGlCareless() { qputenv("QTEST_FUNCTION_TIMEOUT", "3600000"); }

private:
    std::unique_ptr<WinFixture> fixture;
    // The window: the test's own, or (in a child process) the program's.
    std::unique_ptr<Win> owned;
    Win* win = nullptr;
    QRandomGenerator random;
    QStringList steps;
    bool serverDown = false;

    // What the step may do: the files it may remove, the items whose
    // positions it may move, whether it ends an attempt.
    QSet<QString> mayRemove;
    QSet<QByteArray> mayMove;
    bool endsAttempt = false;
    bool killed = false;

    // Attempts ended and result reports made, over the whole run.
    int ended = 0;
    int reported = 0;
    // The result records the program made (here and in killed children), and
    // the copies the server may hold twice: a report it took while the
    // program was killed or the server pulled is sent again.
    QStringList made;
    QHash<QString, int> twice;
    bool reportsRefused = false;

    // Confirmations of course tiles, maybe left open.
    struct Confirmation {
        QPointer<WDialog> dialog;
        QByteArray lid;
        QByteArray cid;
        QString action;
    };
    QVector<Confirmation> confirmations;

    // The sound server of this test, restarted by a step.
    QTemporaryDir soundFolder;
    std::unique_ptr<QProcess> sound;
    // The program in a child process, and what it wrote of its steps.
    bool child = false;
    QTemporaryDir journals;

    QString Folder() const { return fixture->Storage(); }

    // ---------------------------------------------------------------- the program

    void Start()
    {
        CountResent();
        owned = std::make_unique<Win>();
        win = owned.get();
        win->resize(1000, 700);
        win->Main()->ExamOverlay()->SetInterval(200);
        win->Side()->Downloads()->SetWindow(0, 24);
        connect(win->Main()->ExamOverlay(), &MExam::Done, this, [this](WExam*, const QByteArray& record) {
            ++reported;
            made << QString::fromLatin1(record.toHex());
        });
        QVERIFY(QTest::qWaitForWindowExposed(win));
    }

    void Drop()
    {
        owned.reset();
        win = nullptr;
    }

    WSide* Side() const { return win->Side(); }
    MExam* Overlay() const { return win->Main()->ExamOverlay(); }
    bool Running() const { return win->State().Now() == WinState::Screen::ExamRunning; }

    QVector<WContent*> Rows() const
    {
        return win->State().CourseOpen() && Side()->Course()->isVisible() ? Side()->Course()->Rows()
                                                                           : QVector<WContent*>();
    }

    QVector<WMedia*> MediaRows() const
    {
        QVector<WMedia*> media;
        for (WContent* row : Rows()) {
            if (row->Row().kind == ContentRow::MediaKind)
                media << static_cast<WMedia*>(row);
        }
        return media;
    }

    template <typename T>
    T Pick(const QVector<T>& from)
    {
        return from.isEmpty() ? T() : from.at(random.bounded(from.size()));
    }

    void Allow(const QString& folder, const QByteArray& mid)
    {
        for (bool low : {false, true})
            mayRemove << QDir(folder).filePath(MediaFile::FileName(mid, low));
    }

    void Note(const QString& what)
    {
        steps << what;
        if (qEnvironmentVariableIsSet("MARENDO_CARELESS_LOG"))
            qInfo("%d %s [%s] at %lld ms", steps.size(), qPrintable(what), WinState::Name(win->State().Now()),
                  clock.elapsed());
    }

    // ---------------------------------------------------------------- actions

    void ClickRow(bool twice)
    {
        WContent* row = Pick(Rows());
        if (!row || !row->isVisible())
            return;
        Note(QStringLiteral("%1 row %2").arg(twice ? "double-click" : "click").arg(row->Row().number));
        if (row->Row().kind == ContentRow::MediaKind)
            mayMove << row->Row().media.id;
        if (twice)
            QTest::mouseDClick(row, Qt::LeftButton, {}, row->rect().center());
        else
            Click(row);
    }

    // The learner goes for an exam more often than the rows' share says.
    void ClickExamRow()
    {
        QVector<WContent*> exams;
        for (WContent* row : Rows()) {
            if (row->Row().kind == ContentRow::ExamKind)
                exams << row;
        }
        WContent* row = Pick(exams);
        if (!row || !row->isVisible())
            return;
        Note(QStringLiteral("click the exam row %1").arg(row->Row().number));
        Click(row);
    }

    void Key()
    {
        static const QVector<int> keys{Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        const int key = Pick(keys);
        Note(QStringLiteral("key %1").arg(QKeySequence(key).toString()));
        QTest::keyClick(win, Qt::Key(key));
    }

    void DeleteFile()
    {
        WMedia* row = Pick(MediaRows());
        if (!row)
            return;
        std::unique_ptr<QMenu> menu(row->BuildMenu());
        QAction* entry = Entry(menu.get(), QStringLiteral("Delete File"));
        if (!entry)
            return;
        Note(QStringLiteral("delete the file of row %1").arg(row->Row().number));
        Allow(Folder(), row->Row().media.id);
        mayMove << row->Row().media.id;
        entry->trigger();
        PressAny(QStringLiteral("Delete File"));
    }

    void AddDownload()
    {
        WMedia* row = Pick(MediaRows());
        if (!row)
            return;
        std::unique_ptr<QMenu> menu(row->BuildMenu());
        QAction* entry = Entry(menu.get(), QStringLiteral("Add to Download List"));
        if (!entry)
            return;
        Note(QStringLiteral("download row %1").arg(row->Row().number));
        entry->trigger();
    }

    // The learner scrolls the exam page to what they click.
    void Reach(QWidget* widget)
    {
        Overlay()->ensureWidgetVisible(widget, 0, 0);
        QCoreApplication::processEvents();
    }

    void StartExam(bool twice)
    {
        BLoad* start = Overlay()->StartButton();
        if (!Overlay()->isVisible() || !start || !start->isVisible())
            return;
        Note(twice ? "double-click Start Exam" : "Start Exam");
        Reach(start);
        if (twice)
            QTest::mouseDClick(start, Qt::LeftButton, {}, start->rect().center());
        else
            Click(start);
    }

    void Answer()
    {
        if (!Running() || Overlay()->Questions().isEmpty())
            return;
        WQuestion* question = Pick(Overlay()->Questions());
        QAbstractButton* option = question->Group()->button(random.bounded(question->Options()));
        if (!option || !option->isVisible())
            return;
        Note(QStringLiteral("answer %1").arg(option->group()->id(option)));
        Reach(option);
        Click(option);
    }

    void EndExam(bool twice)
    {
        BLoad* end = Overlay()->EndButton();
        if (!Overlay()->isVisible() || !end || !end->isVisible())
            return;
        Note(twice ? "End Exam, clicked twice" : "End Exam");
        Reach(end);
        endsAttempt = true;
        const QPoint at = end->mapToGlobal(end->rect().center());
        Click(end);
        if (twice)
            SecondClickAt(win, at);
    }

    void ErrorButton()
    {
        MError* error = win->Main()->ErrorOverlay();
        QVector<QPushButton*> shown;
        for (QPushButton* button : {error->RetryButton(), error->RedownloadButton(), error->ExamButton()}) {
            if (error->isVisible() && button->isVisible())
                shown << button;
        }
        QPushButton* button = Pick(shown);
        if (!button)
            return;
        Note(QStringLiteral("error overlay: %1").arg(button->text()));
        if (WMedia* media = win->CurrentMedia()) {
            mayMove << media->Row().media.id;
            if (button == error->RedownloadButton())
                Allow(Folder(), media->Row().media.id);
        }
        button->click();
    }

    void Back()
    {
        BButton* back = Side()->Course()->Back();
        if (!back->isVisible())
            return;
        Note("back to the courses");
        Click(back);
    }

    QVector<WCourse*> Tiles() const
    {
        return Side()->Courses()->isVisible() ? Side()->Courses()->findChildren<WCourse*>().toVector()
                                               : QVector<WCourse*>();
    }

    void OpenTile()
    {
        WCourse* tile = Pick(Tiles());
        if (!tile || !tile->isVisible())
            return;
        Note(QStringLiteral("open the course %1").arg(tile->SearchTitle()));
        Click(tile);
    }

    void ContinueTile()
    {
        QVector<WCourse*> offering;
        for (WCourse* tile : Tiles()) {
            if (tile->ContinueButton() && tile->ContinueButton()->isVisible())
                offering << tile;
        }
        WCourse* tile = Pick(offering);
        if (!tile)
            return;
        Note(QStringLiteral("continue the course %1").arg(tile->SearchTitle()));
        if (const std::optional<CourseStore::Course> course = CourseStore::Find(tile->Lid(), tile->Cid()))
            mayMove << course->item;
        Click(tile->ContinueButton());
    }

    // The confirmation just opened, wherever it stands among the dialogs
    // left open (the list of open dialogs is not in the order they came);
    // one left open by an earlier step is not it.
    void PressAny(const QString& button)
    {
        for (WDialog* dialog : SideFixture::Dialogs()) {
            const bool earlier = std::any_of(confirmations.cbegin(), confirmations.cend(),
                                             [dialog](const Confirmation& left) { return left.dialog == dialog; });
            if (!earlier && SideFixture::Press(dialog, button))
                return;
        }
    }

    // "Download All" of the open course, one of its segments or a tile's
    // course, answered at once (in either quality, or not at all) or left
    // open for a later step.
    void DownloadAll()
    {
        QVector<QPushButton*> offered;
        SCourse* screen = Side()->Course();
        if (screen->isVisible()) {
            if (screen->DownloadButton()->isVisible())
                offered << screen->DownloadButton();
            for (WSegment* segment : screen->Segments()) {
                if (segment->isVisible() && segment->Head()->DownloadButton()->isVisible())
                    offered << segment->Head()->DownloadButton();
            }
        }
        // A disabled list (a course opening) takes no clicks, so no menu opens.
        WCourse* tile = Pick(Tiles());
        if (tile && !tile->isEnabled())
            tile = nullptr;
        if (offered.isEmpty() && !tile)
            return;
        if (!offered.isEmpty()) {
            Note("download all of the open course or a segment");
            Click(Pick(offered));
        } else {
            std::unique_ptr<QMenu> menu(tile->BuildMenu());
            Note(QStringLiteral("download all of %1").arg(tile->SearchTitle()));
            Entry(menu.get(), QStringLiteral("Download All"))->trigger();
        }
        WDialog* dialog = nullptr;
        WDownloadAll* question = nullptr;
        for (WDialog* open : SideFixture::Dialogs()) {
            if ((question = open->findChild<WDownloadAll*>())) {
                dialog = open;
                break;
            }
        }
        if (!question)
            return;
        if (question->LowButton() && random.bounded(2))
            question->LowButton()->click();
        switch (random.bounded(3)) {
        case 0:
            SideFixture::Press(dialog, QStringLiteral("Download All"));
            break;
        case 1:
            SideFixture::Press(dialog, QStringLiteral("Cancel"));
            break;
        default:
            break;
        }
    }

    // From the course list to the download list: a course held back or let
    // go, or all of it taken off; mostly back to the courses after.
    void DownloadGroup()
    {
        SCourses* courses = Side()->Courses();
        if (!courses->isVisible() || !courses->isEnabled())
            return;
        Click(courses->DownloadsButton());
        SDownloads* list = Side()->Downloads();
        WDownloadCourse* group = Pick(list->Groups().toVector());
        if (group) {
            const bool remove = random.bounded(3) == 0;
            Note(QStringLiteral("the download list: %1 %2").arg(remove ? "remove all of" : "pause or resume", group->Name()->toolTip()));
            Click(remove ? static_cast<QWidget*>(group->RemoveButton()) : group->PauseButton());
            if (remove && !SideFixture::Dialogs().isEmpty() && random.bounded(2))
                SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Remove"));
        } else {
            Note("the download list");
        }
        if (random.bounded(3))
            Click(list->Back());
    }

    void DeleteCourseFiles()
    {
        WCourse* tile = Pick(Tiles());
        if (!tile)
            return;
        std::unique_ptr<QMenu> menu(tile->BuildMenu());
        QAction* entry = Entry(menu.get(), QStringLiteral("Delete Files"));
        if (!entry)
            return;
        Note(QStringLiteral("delete the files of %1").arg(tile->SearchTitle()));
        const bool own = tile->Cid() == WinFixture::Cid();
        for (const QString& file : own ? OwnMedia : OtherMedia)
            Allow(tile->Path(), TestMedia::Id(file));
        for (const QString& picture : own ? QStringList{"cover.png", "hello.png"} : QStringList{"other.png"})
            mayRemove << QDir(tile->Path()).filePath("data/" + picture);
        entry->trigger();
        PressAny(QStringLiteral("Delete Files"));
    }

    void DropLink()
    {
        const QString link = Pick(QVector<QString>{LinkOf(WinFixture::Lid(), WinFixture::Cid()),
                                                   LinkOf(OtherLid, OtherCid), QStringLiteral("marendo://nothing")});
        QWidget* target = random.bounded(2) ? static_cast<QWidget*>(win) : Side();
        Note(QStringLiteral("drop %1 on the %2").arg(link, target == Side() ? "side area" : "window"));
        if (WMedia* media = win->CurrentMedia())
            mayMove << media->Row().media.id;
        QMimeData dropped;
        dropped.setText(link);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    void ChangeSetting()
    {
        SSettings* settings = Side()->Settings();
        switch (random.bounded(3)) {
        case 0:
            Note("setting: continue playback");
            settings->ContinuePlayback()->click();
            break;
        case 1:
            Note("setting: low complexity");
            settings->LowComplexity()->click();
            break;
        default: {
            const bool on = random.bounded(2);
            Note(on ? "setting: downloads all day" : "setting: downloads off");
            Side()->Downloads()->SetWindow(on ? 0 : -1, on ? 24 : 0);
        }
        }
    }

    void Server()
    {
        CourseServer& server = fixture->Server();
        switch (random.bounded(3)) {
        case 0:
            if (serverDown)
                return;
            Note("the server slows down");
            server.SetRules(QJsonArray{QJsonObject{{"path", "*.mave"}, {"rate", 150000}},
                                       QJsonObject{{"kind", 11}, {"delay", 1}},
                                       QJsonObject{{"kind", 50}, {"delay", 1.5}},
                                       QJsonObject{{"path", "/player/"}, {"delay", 2}}});
            break;
        case 1:
            if (serverDown)
                return;
            Note("the server goes away");
            server.Pull();
            serverDown = true;
            break;
        case 2:
            if (serverDown || reportsRefused)
                return;
            Note("the server refuses reports");
            server.AddRule(QJsonObject{{"kind", 110}, {"status", 403}});
            server.AddRule(QJsonObject{{"kind", 111}, {"status", 409}});
            reportsRefused = true;
            break;
        default:
            Note("the server is back");
            if (serverDown)
                QVERIFY(server.PlugIn());
            serverDown = false;
            reportsRefused = false;
            server.ClearRules();
        }
    }

    // Results queued while a copy already reached the server (its answer was
    // cut off by a kill or a pulled server) are sent again by a start.
    void CountResent()
    {
        if (child)
            return;
        const QStringList logged = Logged();
        QSqlQuery queued(QStringLiteral("SELECT body FROM uploads"));
        while (queued.next()) {
            const QByteArray body = queued.value(0).toByteArray();
            if (body.size() < 26 || quint8(body.at(0)) != 111)
                continue;
            const QString record = QString::fromLatin1(body.mid(26).toHex());
            if (logged.count(record) >= made.count(record))
                ++twice[record];
        }
    }

    // The results the course server has taken, by record.
    QStringList Logged() const
    {
        QStringList records;
        for (const QJsonValue& report : fixture->Server().Reports()) {
            if (report.toObject().value("kind").toInt() == 111)
                records << report.toObject().value("payload").toString();
        }
        return records;
    }

    // Each result at the server was made, and is there once (twice only
    // where its answer was cut off); drained, every one made is there.
    void CheckReports(bool drained)
    {
        const QStringList logged = Logged();
        QSet<QString> records(logged.cbegin(), logged.cend());
        for (const QString& record : qAsConst(made))
            records.insert(record);
        for (const QString& record : qAsConst(records)) {
            const int at = logged.count(record);
            const int of = made.count(record);
            QVERIFY2(at <= of + twice.value(record),
                     qPrintable(Failure(QStringLiteral("the server holds %1 reports of %2 results %3").arg(at).arg(of).arg(record))));
            if (drained)
                QVERIFY2(at >= of, qPrintable(Failure("a result never reached the server: " + record)));
        }
    }

    // The test's own sound server, started anew: the program loses its
    // connection while it may be playing.
    bool StartSound()
    {
        sound = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", soundFolder.path());
        environment.insert("HOME", soundFolder.path());
        // The session bus has the suite's own sound server's name already.
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.remove("DISPLAY");
        sound->setProcessEnvironment(environment);
        sound->setProcessChannelMode(QProcess::ForwardedChannels);
        const QString socket = soundFolder.filePath("native");
        QFile::remove(socket);
        sound->start(QStringLiteral("pulseaudio"), QStringList{"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                                    "--use-pid-file=no", "--load=module-null-sink sink_name=careless_null rate=48000",
                                    "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1"});
        if (!sound->waitForStarted(10000))
            return false;
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        return QTest::qWaitFor(
            [] {
                QProcess pactl;
                pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
                return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
            },
            10000);
    }

    void RestartSound()
    {
        if (!sound)
            return;
        Note("the sound server is restarted");
        sound->kill();
        sound->waitForFinished(10000);
        QVERIFY(StartSound());
    }

    // A tile's "Delete Files" or "Delete Course" asked, and mostly left open
    // for a later step (a link may open the course meanwhile).
    void TileConfirmation()
    {
        WCourse* tile = Pick(Tiles());
        if (!tile || !tile->isEnabled())
            return;
        // Only the other course may leave the library: the walk needs its own.
        const bool other = tile->Cid() == OtherCid;
        const QString action = other && random.bounded(2) ? QStringLiteral("Delete Course") : QStringLiteral("Delete Files");
        std::unique_ptr<QMenu> menu(tile->BuildMenu());
        Note(QStringLiteral("ask %1 of %2").arg(action, tile->SearchTitle()));
        Entry(menu.get(), action)->trigger();
        WDialog* dialog = SideFixture::Dialogs().isEmpty() ? nullptr : SideFixture::Dialogs().last();
        if (!dialog)
            return;
        confirmations.append({dialog, tile->Lid(), tile->Cid(), action});
        if (random.bounded(3) == 0)
            Press(confirmations.last());
    }

    // A tile's confirmation pressed: it acts only on a course that is
    // neither open nor opening, and only then may its files go.
    void Press(const Confirmation& confirmation)
    {
        if (!confirmation.dialog || !confirmation.dialog->isVisible())
            return;
        const bool held = win->State().Holds(confirmation.lid, confirmation.cid);
        const std::optional<CourseStore::Course> course = CourseStore::Find(confirmation.lid, confirmation.cid);
        Note(QStringLiteral("press %1%2").arg(confirmation.action, held ? " of the course in use" : ""));
        if (!held && course && confirmation.action == QLatin1String("Delete Files")) {
            for (const QByteArray& mid : CourseContent::MediaIds(QJsonDocument::fromJson(course->data).array()))
                Allow(course->path, mid);
            for (const QString& picture : CourseFiles::Pictures(QJsonDocument::fromJson(course->info).object(),
                                                               QJsonDocument::fromJson(course->data).array()))
                mayRemove << QDir(course->path).filePath("data/" + picture);
        }
        SideFixture::Press(confirmation.dialog, confirmation.action);
        if (held)
            QVERIFY2(CourseStore::Find(confirmation.lid, confirmation.cid),
                     qPrintable(Failure("a confirmation deleted the course in use")));
    }

    void Restart()
    {
        if (WMedia* media = win->CurrentMedia())
            mayMove << media->Row().media.id;
        Note("close the program and start it again");
        win->close();
        if (!win->Closed())
            return;
        Drop();
        Start();
    }

    // The program is killed for real: this window goes (as a crash would
    // leave it), the program starts in a child process on the same data
    // folder and servers, goes a few steps of its own and gets SIGKILL.
    // What it played is then in the database at most ten seconds behind,
    // and an attempt it left goes on at the next start here.
    void Kill()
    {
        Note("the program runs in a process of its own and is killed");
        for (const QString& file : OwnMedia + OtherMedia)
            mayMove << TestMedia::Id(file);
        Drop();
        Config::Get().SetLanguage(QStringLiteral("English"));
        const QString journal = journals.filePath(QStringLiteral("journal-%1").arg(steps.size()));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MARENDO_CARELESS_CHILD",
                           QStringLiteral("%1 %2 %3").arg(random.generate()).arg(3 + random.bounded(8)).arg(journal));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY2(program.waitForStarted(Patience), qPrintable(Failure("the program does not start")));
        const auto lines = [&journal] {
            QFile file(journal);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                                  : QStringList();
        };
        QVERIFY2(QTest::qWaitFor([&] { return lines().contains("started") || program.state() != QProcess::Running; }, Patience * 2),
                 qPrintable(Failure("the program's window did not come")));
        QTest::qWait(1500 + random.bounded(3500));
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(Patience));
        QVERIFY2(program.exitStatus() == QProcess::CrashExit, qPrintable(Failure("the program ended before the kill")));

        QHash<QString, QStringList> last;
        for (const QString& line : lines()) {
            const QStringList words = line.split(' ');
            if (words.first() == QLatin1String("exam"))
                made << words.value(1);
            else if (words.first() == QLatin1String("ended"))
                endsAttempt = true;
            else if (words.first() == QLatin1String("play"))
                last.insert(words.value(1) + words.value(2) + words.value(3), words);
        }
        for (const QStringList& play : qAsConst(last)) {
            const QByteArray mid = QByteArray::fromHex(play.value(3).toLatin1());
            const int second = play.value(4).toInt();
            const qint64 watched = play.value(5).toLongLong();
            const int saved = WinFixture::SavedPosition(mid).value_or(-1);
            QVERIFY2(saved >= second - PlayProgress::KeepEvery,
                     qPrintable(Failure(QStringLiteral("played to %1, saved %2 after the kill").arg(second).arg(saved))));
            const qint64 kept = WatchedSeconds::FromBytes(ProgressStore::Seen(QByteArray::fromHex(play.value(1).toLatin1()),
                                                                              QByteArray::fromHex(play.value(2).toLatin1()), mid))
                                    .Within(std::numeric_limits<int>::max());
            QVERIFY2(kept >= watched - PlayProgress::KeepEvery,
                     qPrintable(Failure(QStringLiteral("watched %1, kept %2 after the kill").arg(watched).arg(kept))));
        }
        // An attempt it kept goes on at the next start.
        for (const ExamStore::Attempt& attempt : ExamStore::OpenAttempts())
            killed = killed || CourseStore::Find(attempt.lid, attempt.cid).has_value();
        if (qEnvironmentVariableIsSet("MARENDO_CARELESS_LOG"))
            qInfo("killed: %d lines, %d items played, an attempt kept: %d", int(lines().size()), int(last.size()), killed);
        Start();
    }

public:
    // In a child process: the program's own start-up, driven for a few steps
    // from a seed, then left to run until it is killed. What it played and
    // the results it made go to the journal, a line each.
    int RunChild(const QStringList& arguments)
    {
        child = true;
        random.seed(arguments.value(0).toUInt());
        const int count = arguments.value(1).toInt();
        QFile journal(arguments.value(2));
        if (!journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return 2;
        const auto write = [&journal](const QString& line) { journal.write((line + '\n').toUtf8()); };
        return ProgramRun::Run({}, [&](Win& program) {
            win = &program;
            program.resize(1000, 700);
            Overlay()->SetInterval(200);
            // A result counts once its attempt's end is stored.
            auto result = std::make_shared<QByteArray>();
            connect(Overlay(), &MExam::Done, this, [result](WExam*, const QByteArray& record) { *result = record; });
            connect(Overlay(), &MExam::Running, this, [result, write](bool on) {
                if (!on && !result->isEmpty())
                    write("exam " + QString::fromLatin1(std::exchange(*result, QByteArray()).toHex()));
                if (!on)
                    write("ended");
            });
            connect(program.Engine(), &Decoder::Playing, this, [this, write](int second, bool, quint64 play) {
                const WMedia* media = win->CurrentMedia();
                if (second < 0 || !media || !win->State().IsPlay(play))
                    return;
                const WinState& state = win->State();
                const QByteArray& mid = media->Row().media.id;
                WatchedSeconds seen = WatchedSeconds::FromBytes(ProgressStore::Seen(state.Lid(), state.Cid(), mid));
                seen.Add(win->Viewing().Watched());
                write(QStringLiteral("play %1 %2 %3 %4 %5")
                          .arg(QString::fromLatin1(state.Lid().toHex()), QString::fromLatin1(state.Cid().toHex()),
                               QString::fromLatin1(mid.toHex()))
                          .arg(second)
                          .arg(seen.Within(std::numeric_limits<int>::max())));
            });
            write("started");
            for (int tries = 0; steps.size() < count && tries < count * 5; ++tries) {
                const int taken = steps.size();
                ActInChild();
                if (steps.size() > taken)
                    write("step " + steps.last());
                QTest::qWait(200 + random.bounded(600));
            }
            for (;;)
                QTest::qWait(1000);
        });
    }

private:
    // Mostly what plays and what runs an exam, the course opened first.
    void ActInChild()
    {
        if (!win->State().CourseOpen()) {
            if (random.bounded(3))
                OpenTile();
            else
                ContinueTile();
            return;
        }
        if (random.bounded(3) == 0) {
            if (WMedia* media = Pick(MediaRows())) {
                Note(QStringLiteral("click row %1").arg(media->Row().number));
                Click(media);
                return;
            }
        }
        switch (random.bounded(10)) {
        case 0:
        case 1:
        case 2:
            ClickRow(false);
            break;
        case 3:
            ClickExamRow();
            break;
        case 4:
            StartExam(false);
            break;
        case 5:
        case 6:
            Answer();
            break;
        case 7:
            EndExam(false);
            break;
        case 8:
            if (random.bounded(3) == 0)
                Back();
            else
                OpenTile();
            break;
        default:
            Key();
        }
    }

    void Dialog()
    {
        const QList<WDialog*> dialogs = SideFixture::Dialogs();
        if (dialogs.isEmpty())
            return;
        for (const Confirmation& confirmation : qAsConst(confirmations)) {
            if (confirmation.dialog == dialogs.last() && random.bounded(2)) {
                Press(confirmation);
                return;
            }
        }
        const QList<QPushButton*> buttons = dialogs.last()->findChildren<QPushButton*>();
        if (buttons.isEmpty())
            return;
        QPushButton* button = buttons.at(random.bounded(buttons.size()));
        Note(QStringLiteral("dialog: %1").arg(button->text()));
        button->click();
    }

    void Act()
    {
        using Action = std::function<void()>;
        struct Weighted {
            int weight;
            Action act;
        };
        const QVector<Weighted> actions{
            {20, [this] { ClickRow(false); }},
            {3, [this] { ClickRow(true); }},
            {8, [this] { ClickExamRow(); }},
            {8, [this] { Key(); }},
            {6, [this] { DeleteFile(); }},
            {4, [this] { AddDownload(); }},
            {3, [this] { DownloadAll(); }},
            {2, [this] { DownloadGroup(); }},
            {10, [this] { StartExam(false); }},
            {2, [this] { StartExam(true); }},
            {12, [this] { Answer(); }},
            {4, [this] { EndExam(false); }},
            {3, [this] { EndExam(true); }},
            {4, [this] { ErrorButton(); }},
            {4, [this] { Back(); }},
            {8, [this] { OpenTile(); }},
            {4, [this] { ContinueTile(); }},
            {2, [this] { DeleteCourseFiles(); }},
            {4, [this] { DropLink(); }},
            {2, [this] { ChangeSetting(); }},
            {3, [this] { Server(); }},
            {2, [this] { Restart(); }},
            {1, [this] { Kill(); }},
            {2, [this] { TileConfirmation(); }},
            {1, [this] { RestartSound(); }},
            {8, [this] { Note("wait"); QTest::qWait(200 + random.bounded(1500)); }},
            {4, [this] { Dialog(); }},
        };
        int total = 0;
        for (const Weighted& each : actions)
            total += each.weight;
        int chosen = random.bounded(total);
        for (const Weighted& each : actions) {
            chosen -= each.weight;
            if (chosen < 0) {
                each.act();
                return;
            }
        }
    }

    // ---------------------------------------------------------------- what must hold

    struct Snapshot {
        QSet<QString> files;
        QHash<QByteArray, int> positions;
        // Seconds watched, by course and item (lid, cid and id, 36 bytes).
        QHash<QByteArray, qint64> watched;
        bool running = false;
        int reported = 0;
    };

    Snapshot Take() const
    {
        Snapshot snapshot;
        QDirIterator files(Folder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString name = files.fileName();
            // A picture is written beside its name first and renamed.
            static const QRegularExpression media(QStringLiteral("^[0-9a-f]{24}L?\\.mave$"));
            if (media.match(name).hasMatch() || name == "notes.txt" || name.endsWith(".png"))
                snapshot.files << path;
        }
        for (const QString& file : OwnMedia + OtherMedia) {
            if (const std::optional<int> position = WinFixture::SavedPosition(TestMedia::Id(file)))
                snapshot.positions.insert(TestMedia::Id(file), *position);
        }
        QSqlQuery progress(QStringLiteral("SELECT lid, cid, id, seen FROM progress"));
        while (progress.next()) {
            const qint64 seconds =
                WatchedSeconds::FromBytes(progress.value(3).toByteArray()).Within(std::numeric_limits<int>::max());
            snapshot.watched.insert(progress.value(0).toByteArray() + progress.value(1).toByteArray()
                                        + progress.value(2).toByteArray(),
                                    seconds);
        }
        snapshot.running = Running();
        snapshot.reported = reported;
        return snapshot;
    }

    QString Failure(const QString& what) const
    {
        return QStringLiteral("seed %1: %2\nafter: %3").arg(seed).arg(what, steps.mid(qMax(0, steps.size() - 25)).join(" | "));
    }

    void Check(const Snapshot& before)
    {
        // The window answers.
        bool answered = false;
        QTimer::singleShot(0, this, [&answered] { answered = true; });
        QVERIFY2(QTest::qWaitFor([&answered] { return answered; }, Patience), qPrintable(Failure("no answer")));

        const Snapshot after = Take();
        for (const QString& gone : before.files - after.files)
            QVERIFY2(mayRemove.contains(gone), qPrintable(Failure("a stranger's file went: " + gone)));
        for (auto it = after.positions.cbegin(); it != after.positions.cend(); ++it) {
            if (before.positions.value(it.key(), -1) != it.value())
                QVERIFY2(mayMove.contains(it.key()), qPrintable(Failure("a position moved: " + it.key().toHex())));
        }
        CheckWatched(before, after);
        CheckExam(before, after);
        CheckReports(false);
        CheckScreen();
        CheckProgress();
        CheckDownloads();
    }

    void CheckWatched(const Snapshot& before, const Snapshot& after)
    {
        for (auto it = before.watched.cbegin(); it != before.watched.cend(); ++it) {
            const qint64 now = after.watched.value(it.key(), -1);
            // A course that left the library takes what was done of it along.
            const bool gone = !CourseStore::Find(it.key().left(12), it.key().mid(12, 12));
            QVERIFY2(now >= it.value() || gone,
                     qPrintable(Failure("watched seconds shrank: " + it.key().right(12).toHex())));
        }
        for (auto it = after.watched.cbegin(); it != after.watched.cend(); ++it) {
            if (before.watched.value(it.key(), 0) != it.value())
                QVERIFY2(mayMove.contains(it.key().right(12)),
                         qPrintable(Failure("an item not played was watched: " + it.key().right(12).toHex())));
        }
    }

    // The content screen shows what the database holds of what the learner
    // has done: what its rows mark is what the rows of the progress table,
    // the course's stored items and the user's stored state make done.
    void CheckProgress()
    {
        const WinState& state = win->State();
        const QVector<WContent*> rows = Rows();
        const std::optional<CourseStore::Course> course = CourseStore::Find(state.Lid(), state.Cid());
        if (rows.isEmpty() || !course)
            return;
        const CourseContent content = CourseContent::Parse(
            QDir(course->path), QJsonDocument::fromJson(course->data).array(), UserStates::Load(state.Lid()));
        const CourseProgress stored(content, ProgressStore::Course(state.Lid(), state.Cid()));
        QVERIFY2(content.rows.size() == rows.size(), qPrintable(Failure("the stored course has other rows")));
        for (int index = 0; index < rows.size(); ++index) {
            WContent* row = rows.at(index);
            const bool marked = row->DoneMark() && row->DoneMark()->isVisibleTo(row);
            QVERIFY2(marked == stored.Done(index),
                     qPrintable(Failure(QStringLiteral("row %1 is %2 marked done").arg(index + 1).arg(marked ? "" : "not"))));
        }
    }

    void CheckExam(const Snapshot& before, const Snapshot& after)
    {
        const bool timeUp = Overlay()->TimeUpLabel() && Overlay()->TimeUpLabel()->isVisible();
        if (before.running && !after.running && !killed) {
            QVERIFY2(endsAttempt || timeUp, qPrintable(Failure("an attempt vanished")));
            ++ended;
        }
        if (killed) {
            // The attempt goes on at the start after.
            QVERIFY2(QTest::qWaitFor([this] { return Running(); }, Patience * 2),
                     qPrintable(Failure("the attempt did not go on after the kill")));
            killed = false;
        }
        QVERIFY2(reported - before.reported <= 1, qPrintable(Failure("two reports in one step")));
        QVERIFY2(reported <= ended, qPrintable(Failure("a report of an attempt that did not end")));
        if (endsAttempt && before.running)
            QVERIFY2(!after.running, qPrintable(Failure("the click that ended an attempt started another")));

        // No exam runs unseen, and nothing thinks one runs that does not.
        int runningRows = 0;
        for (WContent* row : Rows())
            runningRows += row->Row().kind == ContentRow::ExamKind && static_cast<WExam*>(row)->Running();
        if (Running()) {
            QVERIFY2(win->isVisible() && Overlay()->isVisible(), qPrintable(Failure("an exam runs unseen")));
            QVERIFY2(runningRows == 1, qPrintable(Failure("the running exam's row does not say so")));
        } else {
            QVERIFY2(runningRows == 0, qPrintable(Failure("a row runs an exam the window does not know")));
            QVERIFY2(!Overlay()->TimerLabel()->isVisible(), qPrintable(Failure("a countdown runs without an exam")));
        }
    }

    // What the window believes it shows is what it shows.
    void CheckScreen()
    {
        const WinState& state = win->State();
        const bool courseScreen = !Side()->Course()->isHidden();
        QVERIFY2(courseScreen == state.CourseOpen(),
                 qPrintable(Failure(QStringLiteral("the content screen and the state (%1) disagree")
                                        .arg(WinState::Name(state.Now())))));
        if (state.Now() == WinState::Screen::Text)
            QVERIFY2(!win->Main()->TextView()->isHidden(), qPrintable(Failure("a text that is not shown")));
        if (state.Now() == WinState::Screen::ExamPage || Running())
            QVERIFY2(!Overlay()->isHidden(), qPrintable(Failure("an exam page that is not shown")));
        int marked = 0;
        for (WContent* row : Rows())
            marked += row->Current() ? 1 : 0;
        QVERIFY2(marked <= 1, qPrintable(Failure("two rows are current")));
        if (WContent* current = win->CurrentItem())
            QVERIFY2(current->Current(), qPrintable(Failure("the current item is not marked")));
    }

    // The queue is the table, and each course's group in the list shows
    // the first of the course's rows in the queue's order (all of them in
    // courses this small).
    void CheckDownloads()
    {
        const QVector<DownloadQueue::Row>& rows = Side()->Downloads()->Queue().Rows();
        QList<qint64> queued;
        for (const DownloadQueue::Row& row : rows)
            queued << row.id;
        QList<qint64> listed;
        for (WDownload* row : Side()->Downloads()->Rows())
            listed << row->Id();
        QList<qint64> stored;
        QSqlQuery query(QStringLiteral("SELECT id FROM downloads"));
        while (query.next())
            stored << query.value(0).toLongLong();
        QList<qint64> sorted = queued;
        std::sort(sorted.begin(), sorted.end());
        std::sort(stored.begin(), stored.end());
        QVERIFY2(listed == queued && sorted == stored, qPrintable(Failure("the download list is not the queue")));
        int first = 0;
        for (WDownloadCourse* group : Side()->Downloads()->Groups()) {
            const bool own = first < rows.size() && Side()->Downloads()->Group(rows.at(first).lid, rows.at(first).cid) == group;
            QVERIFY2(own, qPrintable(Failure("a course's group stands out of the queue's order")));
            int count = 0;
            while (first + count < rows.size() && rows.at(first + count).lid == rows.at(first).lid
                   && rows.at(first + count).cid == rows.at(first).cid)
                ++count;
            QVERIFY2(group->List()->count() == count, qPrintable(Failure("a group shows other rows than its course's")));
            first += count;
        }
    }

    quint32 seed = 0;
    QElapsedTimer clock;

    void Walk(quint32 seedOfRun, int count)
    {
        seed = seedOfRun;
        clock.start();
        random.seed(seed);
        steps.clear();
        ended = reported = 0;
        made.clear();
        twice.clear();
        confirmations.clear();
        killed = false;
        Start();
        // Only actions that found something to act on count as steps.
        for (int tries = 0; steps.size() < count && tries < count * 5; ++tries) {
            const Snapshot before = Take();
            mayRemove.clear();
            mayMove.clear();
            endsAttempt = false;
            if (WMedia* media = win->CurrentMedia())
                mayMove << media->Row().media.id;
            const int taken = steps.size();
            Act();
            if (QTest::currentTestFailed())
                return;
            if (steps.size() == taken)
                continue;
            QTest::qWait(random.bounded(150));
            if (WMedia* media = win->CurrentMedia())
                mayMove << media->Row().media.id;
            Check(before);
            if (QTest::currentTestFailed())
                return;
        }
        // The run ends as a learner ends: an attempt still running is ended.
        if (Running())
            Click(Overlay()->EndButton());
        SideFixture::CloseDialogs();
        win->close();
        Drop();
        if (serverDown)
            QVERIFY(fixture->Server().PlugIn());
        serverDown = false;
        reportsRefused = false;
        fixture->Server().ClearRules();
        // The next start sends what is still queued; then the server holds
        // every result made.
        Start();
        QVERIFY2(QTest::qWaitFor([] { return SideFixture::Count("uploads") == 0; }, Patience * 2),
                 qPrintable(Failure("reports stay queued")));
        CheckReports(true);
        SideFixture::CloseDialogs();
        win->close();
        Drop();
    }

private slots:
    void initTestCase()
    {
        // Before the program's first sound: the sound server a step restarts.
        QVERIFY(soundFolder.isValid());
        QVERIFY(StartSound());
        fixture = std::make_unique<WinFixture>();
    }

    void cleanupTestCase()
    {
        fixture.reset();
        if (sound) {
            sound->kill();
            sound->waitForFinished(10000);
        }
    }

    void init()
    {
        fixture->Reset();
        fixture->Publish(OwnItems());
        CourseServer& server = fixture->Server();
        QVERIFY(server.AddMediaFile(WinFixture::Lid(), WinFixture::Cid(),
                                    MediaFile::FileName(TestMedia::Id("garbage.mave"), false),
                                    TestMedia::Path("garbage.mave")));
        QVERIFY(server.AddCourse(OtherLid, OtherCid, QJsonObject{{"name", "Other Course"}, {"img", "other.png"}},
                                 OtherItems()));
        QVERIFY(server.AddMediaFile(OtherLid, OtherCid, MediaFile::FileName(TestMedia::Id("video.mave"), false),
                                    TestMedia::Path("video.mave")));
        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYGAAAAAEAAH2FzhVAAAAAElFTkSuQmCC");
        QVERIFY(server.AddImage(WinFixture::Lid(), WinFixture::Cid(), "cover.png", png));
        QVERIFY(server.AddImage(WinFixture::Lid(), WinFixture::Cid(), "hello.png", png));
        QVERIFY(server.AddImage(OtherLid, OtherCid, "other.png", png));
        // A newer version exists: its notice comes at every start, also while
        // an attempt that a kill left goes on.
        QVERIFY(server.SetVersion("30-40"));
        // Two courses in one folder, which also holds the learner's own notes.
        SideFixture::AddCourse(OtherLid, OtherCid, Folder(), QByteArray(), QByteArray(), 2);
        QFile notes(QDir(Folder()).filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("mine");
    }

    void cleanup()
    {
        SideFixture::CloseDialogs();
        Drop();
    }

    // Seeds that once found a fault stay here, with the steps they needed.
    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("count");
        const QStringList asked = qEnvironmentVariable("MARENDO_CARELESS_SEEDS").split(',', Qt::SkipEmptyParts);
        const int count = qEnvironmentVariableIntValue("MARENDO_CARELESS_STEPS");
        if (!asked.isEmpty()) {
            for (const QString& each : asked)
                QTest::newRow(qPrintable("seed " + each)) << each.toUInt() << (count > 0 ? count : 300);
            return;
        }
        for (quint32 each : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(each))) << each << (count > 0 ? count : 150);
        // A "Delete Files" confirmation opened while a "Download All"
        // question stood open, and pressed later (in about half the runs:
        // the open dialogs come in no fixed order).
        QTest::newRow("seed 7") << 7u << (count > 0 ? count : 200);
        // An attempt that ran out of time in the killed program.
        QTest::newRow("seed 11") << 11u << (count > 0 ? count : 40);
        // "Delete Files" asked of one course while a confirmation of
        // another's stood open from an earlier step.
        QTest::newRow("seed 25") << 25u << (count > 0 ? count : 230);
    }

    void walk()
    {
        QFETCH(quint32, seed);
        QFETCH(int, count);
        Walk(seed, count);
    }
};

// A test of its own, or (MARENDO_CARELESS_CHILD: seed, steps and journal)
// the program that one of its steps kills.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestGlCareless test;
    const QString child = qEnvironmentVariable("MARENDO_CARELESS_CHILD");
    if (!child.isEmpty())
        return test.RunChild(child.split(' '));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_gl_careless.moc"
