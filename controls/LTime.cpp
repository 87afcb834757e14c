/*
 * Keeps length, position and counting direction, and builds the label's text from them. Duration
 * comes before Position, which redraws with the new pattern.
 */
#include "controls/LTime.h"

#include "controls/TimeText.h"

LTime::LTime(const QString& text, QWidget* parent) : QLabel(text, parent)
{
}

void LTime::Duration(int seconds)
{
    duration = seconds;
    pattern = TimeText::Pattern(seconds);
}

void LTime::Position(int seconds)
{
    position = seconds;
    Redraw();
}

QString LTime::Widest() const
{
    return TimeText::Label(0, duration, true, pattern);
}

void LTime::mouseReleaseEvent(QMouseEvent*)
{
    // Loading another item does not reset this choice.
    remaining = !remaining;
    Redraw();
}

void LTime::Redraw()
{
    setText(TimeText::Label(position, duration, remaining, pattern));
}
