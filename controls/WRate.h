#pragma once

#include <QWidget>

class QLabel;
class WSlider;

// The playback-rate control: a small badge such as "1.0x" that widens on
// hover to show a slider over the rate steps.
class WRate : public QWidget {
    Q_OBJECT

public:
    explicit WRate(int bottomMargin, QWidget* parent = nullptr);

    // Sets the step, or moves it by value when relative; the slider keeps it
    // inside its range.
    void Step(int value, bool relative);
    // Writes the rate of step on the badge.
    void Badge(int step);

    WSlider* Slider() const { return slider; }
    QLabel* BadgeLabel() const { return badge; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    WSlider* slider;
    QLabel* badge;
};
