#include "library/WShare.h"

#include "app/look/AccessRoles.h"
#include "app/look/Theme.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

WShare::WShare(QWidget* parent) : QWidget(parent)
{
    AccessRoles::Built(this);
}

int WShare::Percent() const
{
    return int(std::lround(share * 100));
}

void WShare::SetShare(double value)
{
    share = std::clamp(value, 0.0, 1.0);
    update();
}

void WShare::paintEvent(QPaintEvent*)
{
    const QRect line = contentsRect();
    QPainter painter(this);
    painter.fillRect(line, QColor(QLatin1String(Theme::ColorShareTrack)));
    QRect done = line;
    done.setWidth(int(std::lround(line.width() * share)));
    painter.fillRect(QStyle::visualRect(layoutDirection(), line, done), QColor(QLatin1String(Theme::ColorShare)));
}
