#pragma once

#include "platform/Desktop.h"

#include <QObject>
#include <QString>

class InhibitionLinux;
class MprisPlayerLinux;

// Linux desktops: media controls through the session bus's media-player
// interface, the screen saver's and the login manager's inhibitors, and Qt's
// stay-on-top window hint. A missing bus or service leaves its feature off.
class DesktopLinux : public QObject, public Desktop {
    Q_OBJECT

public:
    explicit DesktopLinux(Requests requests);
    ~DesktopLinux() override;

    void Attach(std::uintptr_t window) override;
    // The media key reaches Linux players through the media controls instead.
    bool Message(const void*) override { return false; }
    void StayOnTop(bool on) override;
    void KeepAwake(PowerRequest request) override;
    void Playback(bool playing, MediaKind item, const std::string& title) override;

private:
    void OfferMediaControls();

    Requests requests;
    std::uintptr_t window = 0;
    QString service;  // the name the media controls were offered under
    MprisPlayerLinux* player;
    InhibitionLinux* screen;  // keeps the display on
    InhibitionLinux* sleep;   // keeps the system from sleeping when idle
};
