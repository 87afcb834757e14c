/*
 * Passes the window's state down to the Desktop implementation and turns the desktop's requests
 * into the PlayRequested signal or a raised window. On Windows the media key runs through
 * nativeEventFilter, Message and Requested, and leaves as PlayRequested(-1).
 */
#include "platform/Platform.h"

#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QWidget>

Platform::Platform(QWidget* window)
    : QObject(window)
    , window(window)
    , desktop(Desktop::Create([this](DesktopRequest request) { Requested(request); }))
{
    desktop->Attach(window->window()->winId());
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Defined here, where Desktop is a complete type, as the unique_ptr needs that to delete it.
Platform::~Platform() = default;

void Platform::State(bool playing, MediaKind item, const QString& title)
{
    desktop->Playback(playing, item, title.toStdString());
    desktop->KeepAwake(PowerPolicy::For(playing, item));
}

void Platform::OnTop(bool on)
{
    desktop->StayOnTop(on);
}

// The type test has to come before Message, which reads the pointer as a MSG on Windows. Returning
// true ends the handling of that message.
bool Platform::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    // Only Windows messages can carry the registered key.
    if (eventType != "windows_generic_MSG" || !desktop->Message(message))
        return false;
    *result = 0;
    return true;
}

void Platform::Requested(DesktopRequest request)
{
    switch (request) {
    case DesktopRequest::Toggle:
        emit PlayRequested(-1);
        break;
    case DesktopRequest::Play:
        emit PlayRequested(1);
        break;
    case DesktopRequest::Pause:
        emit PlayRequested(0);
        break;
    case DesktopRequest::Raise:
        Raise();
        break;
    }
}

void Platform::Raise()
{
    QWidget* top = window->window();
    // Clears only the minimized bit, so a maximized window comes back maximized.
    top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->show();
    top->raise();
    top->activateWindow();
}
