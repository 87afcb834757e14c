/*
 * Keeps the last reported play state and exposes it as D-Bus properties. Show updates the state
 * and sends one signal with the properties whose values differ from before; the play, pause and
 * stop slots go the other way, through Ask, which passes them on as requests. Those slots leave
 * the state alone: it changes only when Show is called again.
 */
#include "platform/MprisPlayerLinux.h"

#include <QDBusMessage>

MprisPlayerLinux::MprisPlayerLinux(QObject* holder, const QDBusConnection& bus, const QString& path,
                                   Desktop::Requests requests)
    : QDBusAbstractAdaptor(holder)
    , bus(bus)
    , path(path)
    , requests(std::move(requests))
{
}

void MprisPlayerLinux::Show(bool nowPlaying, MediaKind nowItem, const QString& nowTitle)
{
    // Taken before the fields change, since these getters compute their values from them.
    const QString statusBefore = PlaybackStatus();
    const QString trackBefore = TrackPath() + title;
    const bool canBefore = CanPlay();
    // Pausing or resuming the same item keeps its number. In a new player, a first item titled
    // "Intro" raises it from 0 to 1, and its path becomes "/org/marendo/track/1".
    if (nowItem != MediaKind::None && (nowItem != item || nowTitle != title))
        ++track;
    playing = nowPlaying && nowItem != MediaKind::None;
    item = nowItem;
    title = nowItem == MediaKind::None ? QString() : nowTitle;

    QVariantMap changed;
    if (PlaybackStatus() != statusBefore)
        changed.insert(QStringLiteral("PlaybackStatus"), PlaybackStatus());
    if (TrackPath() + title != trackBefore)
        changed.insert(QStringLiteral("Metadata"), Metadata());
    if (CanPlay() != canBefore) {
        changed.insert(QStringLiteral("CanPlay"), CanPlay());
        changed.insert(QStringLiteral("CanPause"), CanPause());
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list is for properties announced without a new value; here each changed one
    // carries its value in the map.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    bus.send(signal);
}

QString MprisPlayerLinux::TrackPath() const
{
    if (item == MediaKind::None)
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return QStringLiteral("/org/marendo/track/%1").arg(track);
}

QString MprisPlayerLinux::PlaybackStatus() const
{
    if (item == MediaKind::None)
        return QStringLiteral("Stopped");
    return playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisPlayerLinux::Metadata() const
{
    // The track id has to travel as an object path, not as a plain string.
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackPath()))}};
    if (item != MediaKind::None)
        metadata.insert(QStringLiteral("xesam:title"), title);
    return metadata;
}

void MprisPlayerLinux::Ask(DesktopRequest request)
{
    // With nothing loaded there is nothing to play or pause.
    if (item != MediaKind::None)
        requests(request);
}

void MprisPlayerLinux::PlayPause()
{
    Ask(DesktopRequest::Toggle);
}

void MprisPlayerLinux::Play()
{
    Ask(DesktopRequest::Play);
}

void MprisPlayerLinux::Pause()
{
    Ask(DesktopRequest::Pause);
}

void MprisPlayerLinux::Stop()
{
    Ask(DesktopRequest::Pause);
}
