#pragma once

#include "controls/ScrubPace.h"
#include "library/MediaItem.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QIcon>
#include <QTimer>

class BButton;
class LTime;
class QLabel;
class WGain;
class WRate;
class WSlider;

// The translucent control strip along the bottom of the player area: the
// playing item's title, the chapter under the play head, the play time, the
// seek slider and a row with play/pause, volume, rate and the sidebar button.
// The main window connects its buttons and sliders, and follows a drag of
// the seek handle through Scrubbed. Hovering the seek slider shows the time
// (and chapter) under the pointer in a small label above it.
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
    QLabel* SeekTipLabel() const { return tip; }

signals:
    // While the seek handle is dragged: a quick seek to second, at most every
    // ScrubPace::IntervalMs. exact: the drag ended where it began after
    // quick seeks elsewhere, so no valueChanged follows and the picture must
    // come back to second exactly.
    void Scrubbed(int second, bool exact);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* InformationRow();
    QWidget* ControlRow();
    void ShowChapter(int index);
    // The time and chapter labels tell second.
    void ShowSecond(int second);
    void Dragged(int second);
    void Released();
    void ScrubDue();
    // The hover label for the pointer at x on the seek slider.
    void ShowTip(int x);
    void ShowTitles();
    // name led by a right-to-left mark and cut to what fits its label.
    QString Elided(const QLabel* label, const QString& name) const;

    bool dragging = false;
    bool scrubbed = false;  // quick seeks were made during this drag
    ScrubPace pace;
    QTimer scrubTimer;
    QElapsedTimer clock;
    QString itemTitle;
    QString timePattern;
    QVector<Chapter> chapters;
    int currentChapter = -1;
    BButton* play;
    BButton* side;
    LTime* time;
    QLabel* title;
    QLabel* chapter;
    QLabel* tip;
    WSlider* seek;
    WGain* gain;
    WRate* rate;
    const QIcon icons[2];
};
