#pragma once

#include <QByteArray>
#include <QWidget>

class BButton;
class WSlider;

// The volume control: a speaker button that mutes and unmutes, widening on
// hover to show a slider 0..100. The speaker's sound waves follow the volume.
class WGain : public QWidget {
    Q_OBJECT

public:
    explicit WGain(QWidget* parent = nullptr);

    // Sets the volume, or moves it by value when relative; the slider keeps
    // it inside 0..100.
    void Step(int value, bool relative);

    WSlider* Slider() const { return slider; }
    BButton* MuteButton() const { return mute; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Toggle();
    void ShowVolume(int value);

    BButton* mute;
    WSlider* slider;
    QByteArray speaker;
};
