#include "library/WAction.h"

#include <QLabel>

WAction::WAction(const QString& text, QObject* parent) : QWidgetAction(parent), label(new QLabel(text))
{
    setText(text);
    setDefaultWidget(label);
}
