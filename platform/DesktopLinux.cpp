/*
 * Connects the player to the desktop's D-Bus services and to its own native window. The
 * constructor prepares two inhibitions and the two media-control adaptors, then publishes the
 * adaptors on the session bus. Afterwards KeepAwake switches the inhibitions and Playback updates
 * the player adaptor, while calls from the desktop come back through the requests callback. Attach
 * must come before StayOnTop, which looks the window up by the stored handle.
 */
#include "platform/DesktopLinux.h"

#include "platform/InhibitionLinux.h"
#include "platform/MprisPlayerLinux.h"
#include "platform/MprisRootLinux.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QWindow>

namespace {
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString mprisName = QStringLiteral("org.mpris.MediaPlayer2.marendo");
const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString login = QStringLiteral("org.freedesktop.login1");

QDBusMessage ScreenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(screenSaver, screenSaverPath, screenSaver, method);
}

QWindow* NativeWindow(std::uintptr_t id)
{
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        // winId() would create a native window where none exists yet, so handle() is tested first.
        if (window->handle() && window->winId() == id)
            return window;
    }
    return nullptr;
}
}  // namespace

// A terminal's standard streams reach every program started from it.
void Desktop::ReachTerminal()
{
}

std::unique_ptr<Desktop> Desktop::Create(Requests requests)
{
    return std::make_unique<DesktopLinux>(std::move(requests));
}

DesktopLinux::DesktopLinux(Requests asked)
    : requests(std::move(asked))
{
    const QString app = QCoreApplication::applicationName();
    const QString why = tr("Playing.");

    QDBusMessage inhibitScreen = ScreenSaverCall(QStringLiteral("Inhibit"));
    inhibitScreen << app << why;
    QDBusConnection session = QDBusConnection::sessionBus();
    screen = new InhibitionLinux(session, inhibitScreen, [session](const QVariant& cookie) {
        QDBusMessage release = ScreenSaverCall(QStringLiteral("UnInhibit"));
        // The cookie from the Inhibit answer tells the service which inhibition to end.
        release << cookie;
        session.send(release);
    }, this);

    // Only idle sleep is held off: a suspend the user asks for still happens.
    QDBusMessage inhibitSleep = QDBusMessage::createMethodCall(
        login, QStringLiteral("/org/freedesktop/login1"), login + QStringLiteral(".Manager"), QStringLiteral("Inhibit"));
    inhibitSleep << QStringLiteral("idle") << app << why << QStringLiteral("block");
    // The answer is a file descriptor; dropping the last copy closes it and ends the inhibition.
    sleep = new InhibitionLinux(QDBusConnection::systemBus(), inhibitSleep, [](const QVariant&) {}, this);

    // Both adaptors are children of this object, which frees them, and are made before
    // OfferMediaControls exports the object's adaptors.
    new MprisRootLinux(this, requests);
    player = new MprisPlayerLinux(this, session, mprisPath, requests);
    OfferMediaControls();
}

DesktopLinux::~DesktopLinux()
{
    // Empty when no name was obtained; OfferMediaControls has then already withdrawn the object,
    // if it was registered at all.
    if (service.isEmpty())
        return;
    QDBusConnection session = QDBusConnection::sessionBus();
    session.unregisterService(service);
    session.unregisterObject(mprisPath);
}

void DesktopLinux::OfferMediaControls()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    // The object is registered before the name, so a desktop that sees the name appear finds the
    // controls behind it.
    if (!session.isConnected() || !session.registerObject(mprisPath, this, QDBusConnection::ExportAdaptors))
        return;
    // Every running instance offers its own controls under its own name.
    for (const QString& name : {mprisName, mprisName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())}) {
        // With DontQueueService a taken name fails at once instead of waiting for its owner to
        // leave, and the loop goes on to the name with the process id, such as one ending in
        // ".instance4711".
        if (session.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement)
                .value() == QDBusConnectionInterface::ServiceRegistered) {
            service = name;
            return;
        }
    }
    session.unregisterObject(mprisPath);
}

void DesktopLinux::Attach(std::uintptr_t handle)
{
    window = handle;
}

void DesktopLinux::StayOnTop(bool on)
{
    // Set on the native window itself: changing the widget's flags would
    // recreate the window (and the video surface's graphics context with it).
    if (QWindow* native = NativeWindow(window))
        native->setFlag(Qt::WindowStaysOnTopHint, on);
}

void DesktopLinux::KeepAwake(PowerRequest request)
{
    // A playing video takes both inhibitions, sound only the sleep one; Nothing releases both.
    screen->Want(request == PowerRequest::SystemAndDisplay);
    sleep->Want(request != PowerRequest::Nothing);
}

void DesktopLinux::Playback(bool playing, MediaKind item, const std::string& title)
{
    player->Show(playing, item, QString::fromStdString(title));
}
