#pragma once

#include <QFrame>

class QLabel;
class WLoad;

// A caption button that can turn busy: while busy it shows a small spinner
// beside its caption and ignores clicks. A double click is one click: its
// second click is no click of its own, so a reflex double click on a button
// that gives way to another in the same place never presses that one too.
// Enter presses it from the keyboard.
class BLoad : public QFrame {
    Q_OBJECT

public:
    explicit BLoad(const QString& text, QWidget* parent = nullptr);

    bool Busy() const { return busy; }
    // Starts or stops the spinner with the busy state.
    void SetBusy(bool on);
    QLabel* Caption() const { return label; }
    WLoad* Spinner() const { return spinner; }

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool busy = false;
    bool secondClick = false;  // the press being held is the second of a double click
    WLoad* spinner;
    QLabel* label;
};
