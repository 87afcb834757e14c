/*
 * Draws a horizontal slider with played and available parts in its groove, and keeps the mouse
 * inside the available part. Available stores that part as a fraction of the maximum; the mouse
 * handlers turn it into a pixel limit and paintEvent passes it on for the bars. Unfold resizes the
 * parent control, not just the slider.
 */
#include "controls/WSlider.h"

#include "app/look/Theme.h"
#include "controls/SClickable.h"
#include "controls/SliderGroove.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <cmath>

WSlider::WSlider(int minimum, int maximum, int value, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), playedColour(Theme::ColorAccent)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimum(minimum);
    setMaximum(maximum);
    setValue(value);
    // The style is not owned by the widget; as a child it goes with it.
    auto* clickable = new SClickable;
    clickable->setParent(this);
    setStyle(clickable);
}

void WSlider::Available(int value)
{
    available = maximum() != 0 ? double(value) / maximum() : 0;
    update();
}

void WSlider::Chapters(const QVector<Chapter>& list)
{
    chapters = list;
}

void WSlider::Unfold(bool open, int width)
{
    QWidget* control = parentWidget();
    if (open) {
        control->setFixedWidth(width);
        show();
        return;
    }
    // Closing hides first and narrows second, the reverse of opening, so the slider is not
    // squeezed while visible.
    hide();
    control->setFixedWidth(width);
    QCoreApplication::processEvents();
}

int WSlider::ValueAt(int x) const
{
    // As QSlider places a click: the handle's middle goes to the point, and
    // the handle's travel spans the groove less the handle.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int first = groove.x();
    const int last = groove.right() - handle.width() + 1;
    // With a groove from 0 to 99 and a handle 10 wide, last is 90; x = 50 gives at = 46, which
    // over a range of 0..100 is value 51.
    const int at = x - (handle.width() - 1) / 2;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), at - first, last - first, option.upsideDown);
}

void WSlider::mousePressEvent(QMouseEvent* event)
{
    // At width 200 and available 0.5 a press at 99 passes and one at 100 is dropped.
    if (width() * available > std::round(event->localPos().x()))
        QSlider::mousePressEvent(event);
}

void WSlider::mouseMoveEvent(QMouseEvent* event)
{
    const double limit = width() * available;
    if (std::round(event->localPos().x()) <= limit) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    // Past the limit the base class gets a copy of the event placed on it: with the limit at 100,
    // a drag to 150 arrives as 100, so the handle waits there.
    QMouseEvent held(event->type(), QPointF(limit, 0), event->windowPos(), event->screenPos(), event->button(),
                     event->buttons(), event->modifiers(), event->source());
    QSlider::mouseMoveEvent(&held);
}

void WSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int middle = height() / 2;
    const QColor tones[] = {trackColour, availableColour, playedColour};
    for (const SliderGroove::Bar& bar : SliderGroove::Bars(width(), maximum(), value(), available, chapters))
        painter.fillRect(QRect(QPoint(bar.left, middle - 1), QPoint(bar.right, middle)), tones[bar.tone]);

    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style draws just the handle; its groove would cover the bars painted above.
    option.subControls = QStyle::SC_SliderHandle;
    option.activeSubControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
