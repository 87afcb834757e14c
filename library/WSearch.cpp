#include "library/WSearch.h"

WSearch::WSearch(const QString& title, const QString& description, QWidget* parent)
    : QFrame(parent), searchTitle(title), searchDescription(description)
{
}

void WSearch::SetShown(bool shown)
{
    const bool hidden = testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden();
    if (shown == hidden)
        setVisible(shown);
}
