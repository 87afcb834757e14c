#include "video/WLoad.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr int TurnMs = 2000;
}  // namespace

WLoad::WLoad(int diameter, int lineWidth, int textSize, const QColor& arc, std::optional<QColor> background,
             QWidget* parent)
    : QWidget(parent), diameter(diameter), lineWidth(lineWidth), textSize(textSize), arc(arc),
      background(std::move(background))
{
    const int side = diameter + lineWidth + 2;
    setFixedSize(side, side);
    animation.setStartValue(0.0);
    animation.setEndValue(2.0);
    animation.setDuration(TurnMs);
    animation.setLoopCount(-1);
    connect(&animation, &QVariantAnimation::valueChanged, this, &WLoad::Phase);
    Recentre();
}

void WLoad::Progress(double value)
{
    progress = value;
    if (value >= 1) {
        Stop();
        return;
    }
    if (animation.state() != QAbstractAnimation::Running)
        animation.start();
    Recentre();
    show();
    update(area);
}

void WLoad::Stop()
{
    animation.stop();
    hide();
}

void WLoad::Phase(const QVariant& value)
{
    phase = value.toDouble();
    Recentre();
    update(area);
}

void WLoad::Recentre()
{
    const int side = diameter + lineWidth + 2;
    area = QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void WLoad::resizeEvent(QResizeEvent*)
{
    Recentre();
}

void WLoad::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (background)
        painter.fillRect(event->rect(), *background);
    painter.setPen(QPen(QBrush(arc), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRectF square((width() - diameter + 1) / 2, (height() - diameter + 1) / 2, diameter, diameter);
    const double offset = phase <= 1 ? 225 * phase : 225 + 495 * (phase - 1);
    const double span = phase <= 1 ? 45 + 270 * phase : 315 - 270 * (phase - 1);
    // currentTime counts every loop, so the arc keeps turning.
    painter.drawArc(square, int(-animation.currentTime() / 2.0 - 16 * offset), int(-16 * span));
    if (progress > 0) {
        painter.setPen(QPen(QColor(Qt::white), lineWidth));
        QFont font = painter.font();
        font.setPixelSize(textSize);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(std::lround(progress * 100)));
    }
}
