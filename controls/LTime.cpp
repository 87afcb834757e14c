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

void LTime::mouseReleaseEvent(QMouseEvent*)
{
    remaining = !remaining;
    Redraw();
}

void LTime::Redraw()
{
    setText(TimeText::Label(position, duration, remaining, pattern));
}
