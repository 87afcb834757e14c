#pragma once

#include "platform/PowerPolicy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the desktop asks of the player.
enum class DesktopRequest {
    Toggle,  // the media play/pause key
    Play,
    Pause,   // also a request to stop: the item stays loaded at its position
    Raise,   // bring the window to the front
};

// The operating system's side of the player: the media key, staying above
// other windows and keeping the computer awake. Exactly one implementation is
// built for each system. Free of Qt so that the Windows one needs nothing but
// the system's own header.
class Desktop {
public:
    using Requests = std::function<void(DesktopRequest)>;

    // The implementation built for this system; requests reach `requests` on
    // the GUI thread.
    static std::unique_ptr<Desktop> Create(Requests requests);
    // Lets the answers to the command line reach the terminal the program was
    // started from: a program built as a windowed one has no standard output
    // on Windows unless it is redirected.
    static void ReachTerminal();

    virtual ~Desktop() = default;

    // The top-level window by its native handle: the media key is registered
    // for it and "on top" applies to it.
    virtual void Attach(std::uintptr_t window) = 0;
    // A native message of the application (a MSG on Windows); true when it was
    // the media key, which has then become a Toggle request.
    virtual bool Message(const void* message) = 0;
    virtual void StayOnTop(bool on) = 0;
    virtual void KeepAwake(PowerRequest request) = 0;
    // What the player holds, for the desktop's media controls; the title is UTF-8.
    virtual void Playback(bool playing, MediaKind item, const std::string& title) = 0;
};
