#pragma once

#include <QFrame>
#include <QIcon>

class BButton;
class QPushButton;

// The translucent strip along the top of the player area that stands in for
// a title bar: the program's icon and name (a link to its web site) and the
// window buttons. The main window connects the buttons and reports the window
// and pin states back.
class WHead : public QFrame {
    Q_OBJECT

public:
    explicit WHead(QWidget* parent = nullptr);

    void Pinned(bool on);
    // Shows the buttons that make sense in that window state.
    void WindowState(bool maximized, bool fullScreen);

    // What the icon-and-name button opens.
    static QString HomeUrl();

    QPushButton* HomeButton() const { return home; }
    BButton* PinButton() const { return pin; }
    BButton* MinimizeButton() const { return minimize; }
    BButton* MaximizeButton() const { return maximize; }
    BButton* NormalizeButton() const { return normalize; }
    BButton* FullScreenButton() const { return fullScreen; }
    BButton* ExitButton() const { return exit; }

private:
    QPushButton* home;
    BButton* pin;
    BButton* minimize;
    BButton* maximize;
    BButton* normalize;
    BButton* fullScreen;
    BButton* exit;
    const QIcon pinIcons[2];
};
