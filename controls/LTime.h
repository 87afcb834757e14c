#pragma once

#include <QLabel>

// The footer's play time, "elapsed/total"; a click switches to the time
// remaining ("-" before it) and back.
class LTime : public QLabel {
    Q_OBJECT

public:
    explicit LTime(const QString& text, QWidget* parent = nullptr);

    // Keeps the item's length and picks the pattern; the text changes with
    // the next position.
    void Duration(int seconds);
    void Position(int seconds);

    bool Remaining() const { return remaining; }
    // The longest text the current item can show (counting down from its start).
    QString Widest() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Redraw();

    int duration = 0;
    int position = 0;
    bool remaining = false;
    QString pattern;
};
