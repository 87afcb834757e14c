#pragma once

#include "platform/PowerPolicy.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <memory>

class Desktop;
enum class DesktopRequest;
class QWidget;

// The window's link to the desktop: the media play/pause key and the
// desktop's media controls come out as play requests, and the window tells it
// what plays (shown in the media controls, and deciding how awake the computer
// stays) and whether it stays on top. Built for the system at hand; whatever
// the system lacks quietly does nothing.
class Platform : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // For the program's top-level window, which must exist natively (shown).
    explicit Platform(QWidget* window);
    ~Platform() override;

    // What the player holds after each play or pause; the title is the item's.
    void State(bool playing, MediaKind item, const QString& title);
    // Keeps the window above every other window, or not.
    void OnTop(bool on);

    // Catches the media key among the application's native messages.
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    // −1 toggle, 0 pause, 1 play: the window's one Play operation.
    void PlayRequested(int mode);

private:
    void Requested(DesktopRequest request);
    void Raise();

    QWidget* window;
    std::unique_ptr<Desktop> desktop;
};
