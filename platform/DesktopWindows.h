#pragma once

#include "platform/Desktop.h"

// Windows: the play/pause key as a hot key of the window, the topmost window
// position and the thread's execution state.
class DesktopWindows : public Desktop {
public:
    explicit DesktopWindows(Requests requests);
    ~DesktopWindows() override;

    void Attach(std::uintptr_t window) override;
    bool Message(const void* message) override;
    void StayOnTop(bool on) override;
    void KeepAwake(PowerRequest request) override;
    void Playback(bool playing, MediaKind item, const std::string& title) override;

private:
    void Detach();

    Requests requests;
    std::uintptr_t window = 0;
    bool keyRegistered = false;
};
