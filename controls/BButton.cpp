/*
 * Sets up a flat icon button of fixed size and keeps its accessible name equal to its tool tip.
 */
#include "controls/BButton.h"

#include <QEvent>

BButton::BButton(const QString& name, const QString& toolTip, int iconSize, int width, int height,
                 int paddingBottom, QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolTip(toolTip);
    setFixedSize(width, height ? height : width);
    setIcon(QIcon(IconPath(name)));
    setIconSize(QSize(iconSize, iconSize));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    if (paddingBottom)
        setStyleSheet(QStringLiteral("QPushButton {padding-bottom: %1}").arg(paddingBottom));
}

QString BButton::IconPath(const QString& name)
{
    return QStringLiteral(":/img/") + name + QStringLiteral(".svg");
}

bool BButton::event(QEvent* event)
{
    // Qt sends this event from setToolTip, so the constructor's call already sets the name and a
    // later change of the tip renames the button too.
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return QPushButton::event(event);
}
