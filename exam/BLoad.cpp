#include "exam/BLoad.h"

#include "app/look/AccessRoles.h"
#include "video/WLoad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <utility>

BLoad::BLoad(const QString& text, QWidget* parent)
    : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 7);
    layout->setSpacing(6);
    layout->addStretch(1);
    spinner = new WLoad(12, 2, 0, QColor(QStringLiteral("#FFF")), std::nullopt, this);
    spinner->hide();
    layout->addWidget(spinner);
    label = new QLabel(text, this);
    layout->addWidget(label);
    layout->addStretch(1);
    AccessRoles::Built(this);
}

void BLoad::SetBusy(bool on)
{
    busy = on;
    spinner->Progress(on ? 0 : 1);
}

void BLoad::mousePressEvent(QMouseEvent* event)
{
    secondClick = false;
    // Taken here so the release comes back to the button.
    event->accept();
}

// The second press of a double click arrives as this event, also when the
// first click went to another widget that stood here a moment ago.
void BLoad::mouseDoubleClickEvent(QMouseEvent* event)
{
    secondClick = true;
    event->accept();
}

void BLoad::mouseReleaseEvent(QMouseEvent* event)
{
    const bool second = std::exchange(secondClick, false);
    // A press dragged off the button (or scrolling the page) is no click.
    if (!busy && !second && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit Clicked();
}

void BLoad::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QFrame::keyPressEvent(event);
    else if (!busy)
        emit Clicked();
}
