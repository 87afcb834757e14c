#include "library/WSearch.h"

WSearch::WSearch(const QString& title, const QString& description, QWidget* parent)
    : QFrame(parent), searchTitle(title), searchDescription(description)
{
}
