/*
 * Draws a rotating arc driven by a looping animation, with a rounded percentage in the middle.
 * Progress stores the value and starts or stops the animation; each animation tick then updates
 * the phase and requests a repaint. paintEvent reads the phase, the animation's time and the
 * stored progress, so a new value needs no drawing of its own.
 */
#include "video/WLoad.h"

#include "video/LoadArc.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

WLoad::WLoad(int diameter, int lineWidth, int textSize, const QColor& arc, std::optional<QColor> background,
             QWidget* parent)
    : QWidget(parent), diameter(diameter), lineWidth(lineWidth), textSize(textSize), arc(arc),
      background(background)
{
    // The pen straddles the circle, adding half its width on each side, and 2 more pixels leave
    // slack: 80 and 9 give 91.
    setFixedSize(diameter + lineWidth + 2, diameter + lineWidth + 2);
    animation.setStartValue(0.0);
    animation.setEndValue(2.0);
    animation.setDuration(2000);
    // -1 loops until Stop; the phase runs from 0 to 2 every two seconds.
    animation.setLoopCount(-1);
    connect(&animation, &QVariantAnimation::valueChanged, this, &WLoad::Phase);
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
    show();
    update(UpdateArea());
}

void WLoad::Stop()
{
    animation.stop();
    hide();
}

bool WLoad::Spinning() const
{
    return animation.state() == QAbstractAnimation::Running;
}

QString WLoad::Text() const
{
    if (progress <= 0)
        return QString();
    // 0.426 gives 43%, and 0.996 already reads 100% while the arc still spins.
    return QStringLiteral("%1%").arg(std::lround(progress * 100));
}

void WLoad::Phase(const QVariant& value)
{
    phase = value.toDouble();
    update(UpdateArea());
}

// The arc with its pen and a pixel of slack, centred in the widget.
QRect WLoad::UpdateArea() const
{
    const int side = diameter + lineWidth + 2;
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void WLoad::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (background)
        painter.fillRect(event->rect(), *background);
    painter.setPen(QPen(QBrush(arc), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // For a widget of 91 and a diameter of 80 the offset is 12 / 2 = 6.
    const QRect circle((width() - diameter + 1) / 2, (height() - diameter + 1) / 2, diameter, diameter);
    const LoadArc::Angles angles = LoadArc::At(phase, animation.currentTime());
    // drawArc counts in sixteenths of a degree, so a full turn is 5760.
    painter.drawArc(circle, angles.start, angles.span);

    const QString text = Text();
    if (text.isEmpty())
        return;
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), lineWidth));
    QFont font = painter.font();
    font.setPixelSize(textSize);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, text);
}
