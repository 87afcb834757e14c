#include "library/WContent.h"

WContent::WContent(const ContentRow& row, QWidget* parent)
    : QFrame(parent), row(row)
{
}

void WContent::SetCurrent(bool on)
{
    current = on;
}
