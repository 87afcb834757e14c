#include "controls/BButton.h"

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
