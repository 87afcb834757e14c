#include "controls/BButton.h"

#include <QIcon>

BButton::BButton(const QString& name, const QString& toolTip, int iconSize, int width, int height,
                 int paddingBottom, QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolTip(toolTip);
    setFixedSize(width, height ? height : width);
    setIcon(QIcon(QStringLiteral(":/img/") + name + QStringLiteral(".svg")));
    setIconSize(QSize(iconSize, iconSize));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    if (paddingBottom != 0)
        setStyleSheet(QStringLiteral("QPushButton {padding-bottom: %1}").arg(paddingBottom));
}
