#pragma once

#include "platform/Desktop.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

// The media-player interface the desktop's sound menu shows the player by.
class MprisRootLinux : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    MprisRootLinux(QObject* holder, Desktop::Requests requests);

    bool CanQuit() const { return false; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    // The installed desktop entry's name without ".desktop": the sound menu
    // takes the player's icon and name from it.
    QString DesktopEntry() const { return QStringLiteral(MARENDO_APP_ID); }
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    // Closing is the window's own decision (an exam may be running): ignored.
    void Quit() {}

private:
    Desktop::Requests requests;
};
