#pragma once

#include "library/MediaItem.h"

#include <QFrame>
#include <QIcon>

class BButton;
class LTime;
class QLabel;
class WGain;
class WRate;
class WSlider;

// The translucent control strip along the bottom of the player area: the
// playing item's title, the chapter under the play head, the play time, the
// seek slider and a row with play/pause, volume, rate and the sidebar button.
// It emits nothing itself: the main window connects its buttons and sliders.
class WFoot : public QFrame {
    Q_OBJECT

public:
    explicit WFoot(QWidget* parent = nullptr);

    // A new media item started: its length, title and chapters.
    void Load(const MediaItem& item);
    // The play head is at seconds.
    void Position(int seconds);
    // Shows pause while playing and play otherwise.
    void Playing(bool playing);

    BButton* PlayButton() const { return play; }
    BButton* SideButton() const { return side; }
    WSlider* Seek() const { return seek; }
    WGain* Gain() const { return gain; }
    WRate* Rate() const { return rate; }
    LTime* Time() const { return time; }
    QLabel* Title() const { return title; }
    QLabel* ChapterLabel() const { return chapter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* InformationRow();
    QWidget* ControlRow();
    void ShowChapter(int index);
    void ShowTitles();
    // name led by a right-to-left mark and cut to what fits its label.
    QString Elided(const QLabel* label, const QString& name) const;

    bool dragging = false;
    QString itemTitle;
    QVector<Chapter> chapters;
    int currentChapter = -1;
    BButton* play;
    BButton* side;
    LTime* time;
    QLabel* title;
    QLabel* chapter;
    WSlider* seek;
    WGain* gain;
    WRate* rate;
    const QIcon icons[2];
};
