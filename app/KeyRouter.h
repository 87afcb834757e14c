#pragma once

#include "app/KeyRoute.h"

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Carries out the key routes for the widget that has the focus in one
// window: it watches every key press the application delivers, takes the
// ones that press to the focused widget of its window and does what
// KeyRoute says. Player keys go back to the window, which handles them as
// if they had reached it directly.
class KeyRouter : public QObject {
    Q_OBJECT

public:
    // player: the window's handling of a key of its key table.
    KeyRouter(QWidget* window, std::function<void(int key)> player);
    ~KeyRouter() override;

    static KeyRoute::Focus FocusOf(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Route(QWidget* focus, QKeyEvent* key);
    // False when the widget presses itself (it takes the key).
    static bool Activate(QWidget* focus);
    static void Move(QWidget* from, bool forward);
    static void End(QWidget* from, bool last);
    static void Step(QWidget* from, bool inward);
    static void Leave(QWidget* from, bool forward);
    static void Back(QWidget* from);

    QWidget* window;
    std::function<void(int key)> player;
};
