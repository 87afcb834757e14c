#pragma once

#include "platform/Desktop.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

// The player interface of the desktop's media controls: its calls become
// requests to the window, and it shows what the window last reported.
class MprisPlayerLinux : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanControl READ CanControl)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)

public:
    // `bus` and `path` are where the holder is registered, for the change signals.
    MprisPlayerLinux(QObject* holder, const QDBusConnection& bus, const QString& path, Desktop::Requests requests);

    // What the window reports after each play or pause; announces what changed.
    void Show(bool playing, MediaKind item, const QString& title);

    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    bool CanPlay() const { return item != MediaKind::None; }
    bool CanPause() const { return item != MediaKind::None; }
    bool CanControl() const { return true; }
    bool CanSeek() const { return false; }
    bool CanGoNext() const { return false; }
    bool CanGoPrevious() const { return false; }
    // The desktop cannot change the rate; the window's own control does.
    double Rate() const { return 1.0; }

public slots:
    void PlayPause();
    void Play();
    void Pause();
    // Stopping pauses: the item stays loaded at its position.
    void Stop();
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

private:
    void Ask(DesktopRequest request);
    QString TrackPath() const;

    QDBusConnection bus;
    QString path;
    Desktop::Requests requests;
    bool playing = false;
    MediaKind item = MediaKind::None;
    QString title;
    int track = 0;  // changes with the item, so the desktop sees a new track
};
