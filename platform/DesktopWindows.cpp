#include "platform/DesktopWindows.h"

#include <cstdio>
#include <windows.h>

namespace {
const int mediaKeyId = 0;

HWND Handle(std::uintptr_t window)
{
    return reinterpret_cast<HWND>(window);
}
}  // namespace

std::unique_ptr<Desktop> Desktop::Create(Requests requests)
{
    return std::make_unique<DesktopWindows>(std::move(requests));
}

void Desktop::ReachTerminal()
{
    // Output redirected to a file or a pipe has its stream already.
    const bool out = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
    const bool err = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

DesktopWindows::DesktopWindows(Requests requests)
    : requests(std::move(requests))
{
}

DesktopWindows::~DesktopWindows()
{
    Detach();
    SetThreadExecutionState(ES_CONTINUOUS);
}

void DesktopWindows::Attach(std::uintptr_t handle)
{
    Detach();
    window = handle;
    // Fails quietly when another program owns the key: it then never arrives.
    keyRegistered = RegisterHotKey(Handle(window), mediaKeyId, 0, VK_MEDIA_PLAY_PAUSE) != 0;
}

void DesktopWindows::Detach()
{
    if (keyRegistered)
        UnregisterHotKey(Handle(window), mediaKeyId);
    keyRegistered = false;
}

bool DesktopWindows::Message(const void* message)
{
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY || msg->wParam != WPARAM(mediaKeyId))
        return false;
    requests(DesktopRequest::Toggle);
    return true;
}

void DesktopWindows::StayOnTop(bool on)
{
    SetWindowPos(Handle(window), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void DesktopWindows::KeepAwake(PowerRequest request)
{
    // The state lasts until the next call from this (the GUI) thread.
    EXECUTION_STATE state = ES_CONTINUOUS;
    switch (request) {
    case PowerRequest::SystemAndDisplay:
        state |= ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;
        break;
    case PowerRequest::System:
        state |= ES_SYSTEM_REQUIRED;
        break;
    case PowerRequest::Nothing:
        break;
    }
    SetThreadExecutionState(state);
}

void DesktopWindows::Playback(bool, MediaKind, const std::string&)
{
    // The hot key needs no state; Windows shows no player controls for it.
}
