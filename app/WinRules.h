#pragma once

#include <QByteArray>
#include <QString>

// The main window's small decisions, free of widgets.
class WinRules {
public:
    // At this width and below the side area docks under the player.
    static constexpr int NarrowWidth = 650;
    static constexpr int WideSideWidth = 350;

    static bool Narrow(int windowWidth) { return windowWidth <= NarrowWidth; }
    // The side area's fixed width: beside the player, or the whole width below it.
    static int SideWidth(bool narrow);
    // The player's height when the side area is docked under it in a window
    // of that size: a 16:9 picture as wide as the window, but never more than
    // two thirds of the window, so the list below stays usable.
    static int PlayerHeight(int windowWidth, int windowHeight);
    // Whether a rate step calls for the notice about the processing load:
    // faster than normal while the user has not acknowledged it.
    static bool RateNotice(int step, bool noticeSeen);
    // What the content hosts' addresses of a course's media files hold
    // between the host number and the file name:
    // ".<domain>/<lid hex>/<cid hex>/".
    static QString RemoteBase(const QString& cdnDomain, const QByteArray& lid, const QByteArray& cid);
};
