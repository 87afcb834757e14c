/*
 * Runs Platform against a private bus on which the test plays the other programs: a separate
 * client connection calls the media-player interface, and fake screen saver and login services
 * record what is inhibited. What goes in through State() is read back as bus properties and change
 * signals, and player methods called over the bus come out as PlayRequested. The system bus
 * address has to be redirected before the first connection is opened, because both services are
 * offered on the session bus. Answers arrive through the event loop, so checks wait with the QTRY
 * macros or call Settle() first.
 */
#include "platform/Platform.h"
#include "platform/PowerPolicy.h"
#include "support/FakeDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");

// The program's system connection (which the tests point at the same private bus).
QString SystemCaller()
{
    // The unique name the bus gave this connection, which is also what message().service() reports
    // as the sender of a call.
    return QDBusConnection::systemBus().baseService();
}
}  // namespace

// The login manager's inhibitor: the caller holds one end of a pipe and the
// inhibition lasts until every copy of that end is closed.
class FakeLogin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // An entry stays in the list after its holder lets go, so locks.size() counts the inhibitions
    // ever granted while Held() counts those still in force. The read end belongs to FakeLogin and
    // is closed in its destructor.
    struct Lock {
        QString what, mode;
        int readEnd;
    };
    QList<Lock> locks;  // the program's inhibitions

    ~FakeLogin() override
    {
        for (const Lock& lock : locks)
            ::close(lock.readEnd);
    }

    // Inhibitions whose holder has not let go.
    int Held() const
    {
        int open = 0;
        for (const Lock& lock : locks) {
            // Nothing is written to the pipe, so a poll result of 0 means some copy of the write
            // end is still open. Once the last copy is closed, poll reports a hang-up, which it
            // does without being asked for it, and returns 1.
            pollfd watch{lock.readEnd, POLLIN, 0};
            if (::poll(&watch, 1, 0) == 0)
                ++open;
        }
        return open;
    }

public slots:
    // The D-Bus call handler: the read end stays here as the probe for Held() and the write end
    // goes back as the reply. If no pipe can be made, the reply carries an invalid descriptor and
    // nothing is recorded.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        int ends[2];
        // Close-on-exec keeps a started child process from inheriting the write end, which would
        // make the inhibition look held after its holder let go.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return QDBusUnixFileDescriptor();
        // Only a call from the program's own system connection, under its name and with a reason
        // given, is recorded. Another caller still gets a descriptor, but its read end is closed
        // and it does not count in Held(). message() is valid here because the slot runs inside a
        // D-Bus call.
        if (message().service() == SystemCaller() && who == QStringLiteral("Marendo") && !why.isEmpty())
            locks.append({what, mode, ends[0]});
        else
            ::close(ends[0]);
        // The constructor duplicates the descriptor, so the original has to be closed as well. If
        // it stayed open, poll would not see a hang-up and Held() would not go down.
        QDBusUnixFileDescriptor writeEnd(ends[1]);  // a copy goes to the caller
        ::close(ends[1]);
        return writeEnd;
    }
};

class TestPlatform : public QObject {
    Q_OBJECT

    QDBusConnection client = QDBusConnection(QString());  // another program on the bus
    // Filled by the PropertiesChanged slot in order of arrival, so last() is the newest state the
    // desktop was told about.
    QList<QVariantMap> changes;                            // PropertiesChanged of the player

    QDBusMessage Invoke(const QString& interface, const QString& method) { return MprisInvoke(client, interface, method); }
    QVariant Get(const QString& interface, const QString& property) { return MprisGet(client, interface, property); }

    QVariantMap Metadata() { return Get(playerInterface, QStringLiteral("Metadata")).toMap(); }

    // Lets every answer already on its way reach the program: the bus keeps
    // the order of a connection's messages, so a round trip on each of the
    // program's connections comes back after them.
    static void Settle()
    {
        // The name asked for does not matter and the answer is dropped; the blocking call itself
        // is the round trip. The second line does the same for the system connection.
        QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.example.none"));
        QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.example.none"));
        // The round trips only bring the earlier answers into the process; this delivers them to
        // their receivers. Objects released with deleteLater() during that are not removed by
        // processEvents() here, so the next line does it explicitly.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A stand-in for the window's Play: toggles as the decoder would and
    // reports the new state back, as the window does after each Play.
    struct Player {
        Platform& platform;
        MediaKind item;
        QString title;
        bool playing = false;
        QList<int> requests;

        // A negative mode toggles, 1 plays and any other value pauses. State() is called while
        // PlayRequested is still being emitted, so Platform has to cope with being called back
        // from inside its own signal.
        void Play(int mode)
        {
            requests << mode;
            playing = mode < 0 ? !playing : mode == 1;
            platform.State(playing, item, title);
        }
    };

    // A function with a static list, because a message handler is a plain function pointer and its
    // lambda cannot capture anything.
    static QList<QtMsgType>& Warnings()
    {
        static QList<QtMsgType> seen;
        return seen;
    }

private slots:
    // The signal belongs to the general properties interface and names the interface it speaks
    // for, so changes of others on the same path are dropped here. The last argument, the
    // properties announced without a value, is not looked at.
    void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        if (interface != playerInterface)
            return;
        QVariantMap plain = changed;
        // A map nested in a variant arrives as a QDBusArgument, from which toMap() would give an
        // empty map. Converting it here lets the tests read the titles directly.
        if (plain.contains(QStringLiteral("Metadata")))
            plain[QStringLiteral("Metadata")] = qdbus_cast<QVariantMap>(changed.value(QStringLiteral("Metadata")));
        changes << plain;
    }

    void initTestCase()
    {
        // The login manager lives on the system bus; the tests stand it up on
        // their own bus instead (before the first connection reads the addresses).
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs the private session bus of scripts/services.sh");
        // The same string is expected later as the player's Identity and as the name given with an
        // inhibition.
        QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
        // A connection under its own name is separate from the shared sessionBus(), so the calls
        // travel over the bus as another program's would.
        client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QVERIFY(client.isConnected());
        // Opens the shared system connection while the redirected address is set; later calls to
        // systemBus() return this same connection.
        QVERIFY(QDBusConnection::systemBus().isConnected());
    }

    // Runs before each test function and data row. The signal subscription made in
    // mediaControlsReachThePlayer is not taken back, so the list has to be emptied for each test.
    void init() { changes.clear(); }

    // The enums travel as int, which QtTest can store and print without registering them as types.
    void powerDecision_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("request");
        QTest::newRow("video playing") << true << int(MediaKind::Video) << int(PowerRequest::SystemAndDisplay);
        QTest::newRow("audio playing") << true << int(MediaKind::Audio) << int(PowerRequest::System);
        QTest::newRow("video paused") << false << int(MediaKind::Video) << int(PowerRequest::Nothing);
        QTest::newRow("audio paused") << false << int(MediaKind::Audio) << int(PowerRequest::Nothing);
        QTest::newRow("nothing loaded") << false << int(MediaKind::None) << int(PowerRequest::Nothing);
        // The two arguments can disagree; without an item there is nothing to keep awake for, even
        // if playing is true.
        QTest::newRow("playing without an item") << true << int(MediaKind::None) << int(PowerRequest::Nothing);
    }

    void powerDecision()
    {
        QFETCH(bool, playing);
        QFETCH(int, item);
        // QTEST compares with the column of that name in the current row, so the expected value
        // needs no fetch of its own.
        QTEST(int(PowerPolicy::For(playing, MediaKind(item))), "request");
    }

    void mediaControlsReachThePlayer()
    {
        QWidget window;
        window.show();
        Platform platform(&window);
        Player player{platform, MediaKind::Video, QStringLiteral("Lesson one")};
        connect(&platform, &Platform::PlayRequested, this, [&player](int mode) { player.Play(mode); });
        const QString name = MprisName();
        QVERIFY2(!name.isEmpty(), "no media-player name on the bus");
        // Subscribed before the first State() call, so no change is missed.
        // QDBusConnection::connect takes the receiver as a SLOT string, which is why
        // PropertiesChanged has to be a slot with exactly these argument types.
        QVERIFY(client.connect(name, mprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                               QStringLiteral("PropertiesChanged"), this,
                               SLOT(PropertiesChanged(QString, QVariantMap, QStringList))));

        QCOMPARE(Get(rootInterface, QStringLiteral("Identity")).toString(), QStringLiteral("Marendo"));
        QCOMPARE(Get(rootInterface, QStringLiteral("CanRaise")).toBool(), true);
        QCOMPARE(Get(rootInterface, QStringLiteral("DesktopEntry")).toString(), QStringLiteral(MARENDO_APP_ID));

        // Nothing loaded: stopped, and a press of the key asks nothing.
        QCOMPARE(Get(playerInterface, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        QCOMPARE(Get(playerInterface, QStringLiteral("CanPlay")).toBool(), false);
        // The caller still gets a normal reply rather than an error, although the press leads to
        // no request.
        QCOMPARE(Invoke(playerInterface, QStringLiteral("PlayPause")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(player.requests.isEmpty());

        // An item is loaded: the desktop hears of it.
        platform.State(false, MediaKind::Video, QStringLiteral("Lesson one"));
        // The signal reaches the client connection only after a pass through the bus and the event
        // loop, so an immediate check could find the list empty.
        QTRY_VERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
        QCOMPARE(changes.last().value(QStringLiteral("CanPlay")).toBool(), true);
        QCOMPARE(changes.last().value(QStringLiteral("CanPause")).toBool(), true);
        QCOMPARE(changes.last().value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")).toString(),
                 QStringLiteral("Lesson one"));
        QCOMPARE(Metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Lesson one"));

        struct Case {
            const char* method;
            int mode;
            const char* status;
        };
        // The order matters, as each step starts from the state the one before left. PlayPause
        // asks for -1, Play for 1, and Pause and Stop both for 0. Play while already playing is
        // still passed on, and Stop ends in Paused rather than Stopped because the item stays
        // loaded.
        const Case cases[] = {{"PlayPause", -1, "Playing"}, {"PlayPause", -1, "Paused"}, {"Play", 1, "Playing"},
                              {"Play", 1, "Playing"},       {"Pause", 0, "Paused"},      {"Play", 1, "Playing"},
                              {"Stop", 0, "Paused"}};
        for (const Case& step : cases) {
            const int before = player.requests.size();
            QCOMPARE(Invoke(playerInterface, QString::fromLatin1(step.method)).type(), QDBusMessage::ReplyMessage);
            QCOMPARE(player.requests.size(), before + 1);
            QCOMPARE(player.requests.last(), step.mode);
            QCOMPARE(Get(playerInterface, QStringLiteral("PlaybackStatus")).toString(), QString::fromLatin1(step.status));
        }
        QTRY_COMPARE(changes.last().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

        // The next item is a new track with its own title.
        const QVariant firstTrack = Metadata().value(QStringLiteral("mpris:trackid"));
        platform.State(true, MediaKind::Audio, QStringLiteral("Lesson two"));
        QTRY_COMPARE(changes.last().value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")).toString(),
                     QStringLiteral("Lesson two"));
        QVERIFY(Metadata().value(QStringLiteral("mpris:trackid")) != firstTrack);

        // The item stops: nothing to play any more.
        platform.State(false, MediaKind::None, QString());
        QTRY_COMPARE(changes.last().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        QCOMPARE(changes.last().value(QStringLiteral("CanPlay")).toBool(), false);
        // The title has to be absent from the map, not merely empty.
        QVERIFY(!Metadata().contains(QStringLiteral("xesam:title")));
    }

    void raiseBringsTheWindowBack()
    {
        QWidget window;
        window.show();
        Platform platform(&window);
        window.showMinimized();
        // Minimising takes effect through the window system. Without this wait, the check after
        // Raise could pass on a window that had not been minimised yet.
        QTRY_VERIFY(window.isMinimized());
        QCOMPARE(Invoke(rootInterface, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void secondInstanceTakesItsOwnName()
    {
        OtherProgram other(QStringLiteral("other"));
        const QString base = QStringLiteral("org.mpris.MediaPlayer2.marendo");
        QDBusConnectionInterface* bus = other.bus.interface();
        // Another program may already own the base name, which serves the test just as well;
        // otherwise the helper takes it. The check below makes sure the owner is not this process.
        if (!bus->isServiceRegistered(base).value())
            QVERIFY(other.Offer(base));
        QVERIFY(bus->serviceOwner(base).value() != SessionCaller());

        QWidget window;
        Platform platform(&window);
        // With the base name taken, the process id makes the name unique: process 4711 would get
        // the base name followed by .instance4711.
        QCOMPARE(MprisName(), base + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid()));
    }

    void keepsTheComputerAwakeWhilePlaying()
    {
        // Both fakes are declared before the connection that offers them, so they are destroyed
        // after it and calls cannot reach a dead object. Their counts run on through the whole
        // test, so the numbers below are totals.
        FakeScreenSaver saver;
        FakeLogin login;
        OtherProgram desktop(QStringLiteral("desktop"));
        QVERIFY(desktop.Offer(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"), &saver));
        QVERIFY(desktop.Offer(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"), &login));

        QWidget window;
        // Held by pointer so that the last step can destroy it while the services are still there
        // to see the release.
        auto platform = std::make_unique<Platform>(&window);

        // A playing video keeps the display on and the system awake.
        platform->State(true, MediaKind::Video, QStringLiteral("Video"));
        // The fakes live in this same thread and answer only while the event loop runs, which QTRY
        // provides. A plain comparison right after State() would still see nothing.
        QTRY_COMPARE(saver.held.size(), 1);
        QTRY_COMPARE(login.Held(), 1);
        QCOMPARE(login.locks.first().what, QStringLiteral("idle"));
        QCOMPARE(login.locks.first().mode, QStringLiteral("block"));

        // Paused: both are given back.
        platform->State(false, MediaKind::Video, QStringLiteral("Video"));
        QTRY_COMPARE(saver.unInhibits, 1);
        QVERIFY(saver.held.isEmpty());
        QTRY_COMPARE(login.Held(), 0);

        // Playing sound keeps only the system awake.
        platform->State(true, MediaKind::Audio, QStringLiteral("Audio"));
        QTRY_COMPARE(login.Held(), 1);
        // The next checks are that something did not happen, so there is no event to wait for.
        // Settle() first lets a stray screen saver request arrive, and the total has to stay at
        // the 1 from the first video.
        Settle();
        QCOMPARE(saver.inhibits, 1);
        QVERIFY(saver.held.isEmpty());

        // From sound to a video: the display joins, the system stays held by the same lock.
        platform->State(true, MediaKind::Video, QStringLiteral("Video"));
        QTRY_COMPARE(saver.held.size(), 1);
        // One lock came from the first video and one from the sound. A third entry would mean the
        // system lock was dropped and taken again when the video joined.
        QCOMPARE(login.locks.size(), 2);
        QCOMPARE(login.Held(), 1);

        // The item stops.
        platform->State(false, MediaKind::None, QString());
        QTRY_VERIFY(saver.held.isEmpty());
        QTRY_COMPARE(login.Held(), 0);

        // A pause before the services have answered still gives back what they grant.
        platform->State(true, MediaKind::Video, QStringLiteral("Video"));
        // No event loop runs between the two calls, so the answers to the first cannot have been
        // handled yet. Whatever is granted afterwards has to be given back as soon as it arrives.
        platform->State(false, MediaKind::Video, QStringLiteral("Video"));
        // The third request after the first video and the video that followed the sound; each of
        // the three has to be matched by a release.
        QTRY_COMPARE(saver.inhibits, 3);
        QTRY_COMPARE(saver.unInhibits, 3);
        QVERIFY(saver.held.isEmpty());
        QTRY_COMPARE(login.locks.size(), 3);
        QTRY_COMPARE(login.Held(), 0);

        // The program ends while playing: nothing stays held.
        platform->State(true, MediaKind::Video, QStringLiteral("Video"));
        QTRY_COMPARE(saver.held.size(), 1);
        QTRY_COMPARE(login.Held(), 1);
        // Destroying Platform has to release both holds by itself, with no State() call to
        // announce the end.
        platform.reset();
        QTRY_VERIFY(saver.held.isEmpty());
        QTRY_COMPARE(login.Held(), 0);
    }

    void missingServicesAreQuiet()
    {
        Warnings().clear();
        // Takes messages of every kind, debug output included. No check stands between here and
        // the restoring call, because a failing QVERIFY returns at once and would leave this
        // handler installed for later tests.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            Warnings() << type;
        });
        QWidget window;
        Platform platform(&window);
        platform.State(true, MediaKind::Video, QStringLiteral("Video"));
        // Gives the error answers for the absent services time to arrive while the handler is
        // still listening.
        Settle();
        platform.State(false, MediaKind::Video, QStringLiteral("Video"));
        platform.State(true, MediaKind::Audio, QStringLiteral("Audio"));
        Settle();
        qInstallMessageHandler(previous);
        QVERIFY(Warnings().isEmpty());

        // A screen saver that starts later is used from the next play on.
        FakeScreenSaver saver;
        OtherProgram late(QStringLiteral("late"));
        QVERIFY(late.Offer(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"), &saver));
        // The first video found no screen saver. This passes only if that failed request does not
        // keep a new one from being sent.
        platform.State(true, MediaKind::Video, QStringLiteral("Video"));
        QTRY_COMPARE(saver.held.size(), 1);
        platform.State(false, MediaKind::Video, QStringLiteral("Video"));
        QTRY_VERIFY(saver.held.isEmpty());
    }

    void staysOnTopWithoutANewWindow()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Platform platform(&window);
        // Changing the flags through QWidget::setWindowFlags hides the window and may create a new
        // native one. The id noted here and the visibility check at the end rule that out, and the
        // flags are read from the QWindow for the same reason.
        const WId native = window.winId();
        platform.OnTop(true);
        QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        platform.OnTop(false);
        QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.winId(), native);
        QVERIFY(window.isVisible());
    }

    void onlyWindowsMessagesAreLookedAt()
    {
        QWidget window;
        Platform platform(&window);
        QSignalSpy requests(&platform, &Platform::PlayRequested);
        // The pointer handed over leads to a plain int, not to an event, so the filter has to
        // decide by the type name before reading the message. The 7 in result shows whether it was
        // written to.
        int notAMessage = 0;
        long result = 7;
        QVERIFY(!platform.nativeEventFilter("xcb_generic_event_t", &notAMessage, &result));
        QCOMPARE(result, 7L);
        QVERIFY(requests.isEmpty());
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
