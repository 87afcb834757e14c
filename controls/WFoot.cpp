/*
 * Builds the player's footer and ties its seek slider to playback in both directions. Load takes
 * an item first, then Position moves the slider and the labels as playback goes on. During a drag
 * Position is ignored and the handle drives the labels, while ScrubPace decides when Scrubbed is
 * emitted and scrubTimer brings back a second that had to wait. An event filter places the hover
 * tip over the slider and cuts the titles again when their width changes.
 */
#include "controls/WFoot.h"

#include "controls/BButton.h"
#include "controls/ChapterMarks.h"
#include "controls/LTime.h"
#include "controls/SeekTip.h"
#include "controls/TimeText.h"
#include "controls/WGain.h"
#include "controls/WRate.h"
#include "controls/WSlider.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace {
constexpr int elideWidth = 300;
constexpr int timeWidth = 110;
const QChar rightToLeftMark(0x200F);
}  // namespace

WFoot::WFoot(QWidget* parent)
    : QFrame(parent), icons{QIcon(BButton::IconPath(QStringLiteral("play"))),
                            QIcon(BButton::IconPath(QStringLiteral("pause")))}
{
    setFixedHeight(125);
    setStyleSheet(QStringLiteral("WFoot {background: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                 "stop: 0 rgba(0, 0, 0, 0), stop: 1 rgba(0, 0, 0, 0.8));}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(InformationRow());

    seek = new WSlider(0, 0, 0, this);
    seek->setAccessibleName(tr("Position"));
    seek->Available(0);
    // valueChanged only when the user lets go (or clicks), never mid-drag;
    // meanwhile the picture follows the handle through quick seeks.
    seek->setTracking(false);
    // Without mouse tracking the filter would see moves only while a button is held, and the tip
    // would not follow a hovering pointer.
    seek->setMouseTracking(true);
    seek->installEventFilter(this);
    connect(seek, &QSlider::sliderPressed, this, [this] {
        dragging = true;
        ShowSecond(seek->sliderPosition());
    });
    connect(seek, &QSlider::sliderMoved, this, &WFoot::Dragged);
    connect(seek, &QSlider::sliderReleased, this, &WFoot::Released);
    // Fires once per wait; ScrubDue starts it again if a second is still not due.
    scrubTimer.setSingleShot(true);
    connect(&scrubTimer, &QTimer::timeout, this, &WFoot::ScrubDue);
    clock.start();
    layout->addWidget(seek);
    layout->addWidget(ControlRow());

    // The tip belongs to no layout: ShowTip sizes and places it by hand.
    tip = new QLabel(this);
    tip->setObjectName(QStringLiteral("seekTip"));
    tip->setTextFormat(Qt::PlainText);
    tip->setStyleSheet(QStringLiteral("#seekTip {font-size: 12px; background: #222; color: #FFF; padding: 2px 5px}"));
    tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip->hide();
}

void WFoot::ShowSecond(int second)
{
    time->Position(second);
    if (!chapters.isEmpty())
        ShowChapter(ChapterMarks::Current(chapters, second));
}

// With a seek at 0 ms, a move at 30 ms waits and starts the timer for 70 ms. Further moves only
// replace the waiting second, so a running timer is left alone. If it fires too early after a
// newer seek, ScrubDue starts it for the time that is left.
void WFoot::Dragged(int second)
{
    ShowSecond(second);
    const int now = pace.Moved(second, clock.elapsed());
    if (now >= 0) {
        scrubbed = true;
        emit Scrubbed(now, false);
    }
    const qint64 due = pace.Due(clock.elapsed());
    if (due >= 0 && !scrubTimer.isActive())
        scrubTimer.start(int(due));
}

void WFoot::ScrubDue()
{
    const int second = pace.Tick(clock.elapsed());
    if (second >= 0 && dragging) {
        scrubbed = true;
        emit Scrubbed(second, false);
    }
    const qint64 due = pace.Due(clock.elapsed());
    if (due >= 0)
        scrubTimer.start(int(due));
}

// QSlider emits sliderReleased before it takes the handle's position as its value. If the two
// differ here, valueChanged follows and reports the new place, so nothing is emitted. Resetting
// the pace drops a waiting second, which would otherwise be sought after the drag.
void WFoot::Released()
{
    dragging = false;
    scrubTimer.stop();
    pace.Reset();
    // Let go where it was taken: no valueChanged follows, yet the picture
    // shows a key frame of the drag.
    if (std::exchange(scrubbed, false) && seek->sliderPosition() == seek->value())
        emit Scrubbed(seek->value(), true);
}

QWidget* WFoot::InformationRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 0, 10, 5);
    time = new LTime(QStringLiteral("00:00:00"), row);
    time->setFixedSize(timeWidth, 18);
    time->setContentsMargins(0, 0, 0, 0);
    time->setStyleSheet(QStringLiteral("font-size: 14px"));
    layout->addWidget(time, 0, Qt::AlignBottom);

    auto* column = new QWidget(row);
    auto* titles = new QVBoxLayout(column);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    title = new QLabel(column);
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold"));
    // Course names are shown as they are written, never read as markup.
    title->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    chapter = new QLabel(column);
    chapter->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: bold"));
    chapter->setTextFormat(Qt::PlainText);
    chapter->hide();
    titles->addWidget(chapter);
    // The titles take the room left to them and are cut to it, also in a
    // window too narrow for the usual 300 pixels.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chapter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter watches the title for resizes, since the room for both texts is the title's
    // width.
    title->installEventFilter(this);
    layout->addWidget(column);
    return row;
}

QWidget* WFoot::ControlRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    play = new BButton(QStringLiteral("play"), tr("Play/Pause"), 20, 42, 0, 14, row);
    layout->addWidget(play);
    gain = new WGain(row);
    layout->addWidget(gain);
    layout->addStretch(1);
    rate = new WRate(14, row);
    layout->addWidget(rate);
    layout->addSpacing(5);
    side = new BButton(QStringLiteral("side_on"), tr("Open Sidebar"), 22, 42, 0, 14, row);
    layout->addWidget(side);
    return row;
}

void WFoot::Load(const MediaItem& item)
{
    {
        // Changes made by the program must not emit valueChanged, which stands for a choice by the
        // user.
        const QSignalBlocker quiet(seek);
        seek->setMaximum(item.seconds);
        seek->setValue(0);
        seek->Available(0);
        seek->Chapters(item.chapters);
    }
    chapters = item.chapters;
    // Forgetting the old index makes ShowChapter write the name even if the new item starts in a
    // chapter of the same index, and keeps ShowTitles from looking up an old index in the new
    // list.
    currentChapter = -1;
    timePattern = TimeText::Pattern(item.seconds);
    tip->hide();
    itemTitle = item.title;
    title->setText(Elided(title, itemTitle));
    chapter->hide();
    time->Duration(item.seconds);
    // Long items count down in more digits than the usual width holds.
    time->setFixedWidth(qMax(timeWidth, time->fontMetrics().horizontalAdvance(time->Widest()) + 1));
}

void WFoot::Position(int seconds)
{
    // While the handle is dragged, the time and chapter follow the handle.
    if (dragging)
        return;
    {
        const QSignalBlocker quiet(seek);
        seek->setValue(seconds);
    }
    ShowSecond(seconds);
}

void WFoot::ShowChapter(int index)
{
    // Position reports come repeatedly within one chapter; the text is cut and set only when the
    // chapter changes.
    if (index == currentChapter)
        return;
    currentChapter = index;
    if (index < 0) {
        chapter->hide();
        return;
    }
    chapter->setText(Elided(chapter, chapters[index].name));
    chapter->show();
}

bool WFoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == title)
        ShowTitles();
    if (watched == seek) {
        if (event->type() == QEvent::MouseMove)
            ShowTip(static_cast<QMouseEvent*>(event)->pos().x());
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            tip->hide();
    }
    return QFrame::eventFilter(watched, event);
}

void WFoot::ShowTip(int x)
{
    // An item without a length has no time to show under the pointer.
    if (seek->maximum() <= 0) {
        tip->hide();
        return;
    }
    // While a button is held, moves are also reported from outside the slider, so x can be
    // negative or past its width.
    x = qBound(0, x, seek->width() - 1);
    const int second = seek->ValueAt(x);
    // The chapter is found by pixel, not by second: in a slider 302 pixels wide with a range of
    // 600, a chapter at 120 begins at 300 * 120 / 600 = pixel 60.
    const int found = ChapterMarks::AtPixel(chapters, seek->width(), seek->maximum(), x);
    tip->setText(SeekTip::Text(second, timePattern, chapters, found));
    // The size must be settled before the move, which uses the tip's width to centre it and its
    // height to set it above the slider.
    tip->adjustSize();
    const QPoint at = seek->mapTo(this, QPoint(x, 0));
    tip->move(SeekTip::Left(at.x(), tip->width(), width()), at.y() - tip->height());
    tip->show();
    tip->raise();
}

void WFoot::ShowTitles()
{
    title->setText(Elided(title, itemTitle));
    if (currentChapter >= 0)
        chapter->setText(Elided(chapter, chapters[currentChapter].name));
}

void WFoot::Playing(bool playing)
{
    // The icon shows what a click will do, so index 1, pause, goes with playing.
    play->setIcon(icons[playing ? 1 : 0]);
}

// Both labels share the title's column, which is laid out whenever the
// footer shows; a change of its width cuts the texts again.
QString WFoot::Elided(const QLabel* label, const QString& name) const
{
    // Applies the style sheet's font first; otherwise the text could be measured in the wrong
    // size.
    label->ensurePolished();
    // The title's width serves for the chapter too, because a hidden chapter label is not laid out
    // and its own width would be out of date.
    const int room = qMin(elideWidth, title->width());
    // The leading mark gives the line a right-to-left base direction even when the name begins
    // with a Latin letter.
    return label->fontMetrics().elidedText(rightToLeftMark + name, Qt::ElideRight, room);
}
