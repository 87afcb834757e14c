#pragma once

#include <QPointer>
#include <QWidget>

// The frame that shows where the keyboard is: a light ring with the accent
// inside it, drawn over the edge of the focused widget of one window, so
// that rows, buttons and boxes of the dark theme show their focus alike.
// It sits inside the focused widget, moves and scrolls with it and takes no
// clicks. It shows once the keyboard moved the focus (Tab, the arrows, a
// shortcut) and goes with a click; a menu or another window coming and
// going leaves it as it was. A text field shows its own focus, the window
// itself none.
class WFocus : public QWidget {
    Q_OBJECT

public:
    explicit WFocus(QWidget* window);
    ~WFocus() override;

    // The widget the frame is drawn on; none while it is hidden.
    QWidget* Target() const { return target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* now);
    void Leave();

    QWidget* window;
    QPointer<QWidget> target;
    // The focus last moved by the keyboard.
    bool keyboard = false;
};
