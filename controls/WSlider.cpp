#include "controls/WSlider.h"

#include "app/Theme.h"
#include "controls/SClickable.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {
int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

// Fills the two middle rows of the groove from pixel left to right (inclusive).
void Bar(QPainter& painter, int left, int right, int mid, const QColor& colour)
{
    if (right < left)
        return;
    painter.fillRect(QRect(QPoint(left, mid - 1), QPoint(right, mid)), colour);
}
}  // namespace

WSlider::WSlider(int minimum, int maximum, int value, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), played(QLatin1String(Theme::ColorAccent))
{
    setFocusPolicy(Qt::NoFocus);
    setMinimum(minimum);
    setMaximum(maximum);
    setValue(value);
    auto* clickable = new SClickable;
    clickable->setParent(this);  // a widget does not own the style it is given
    setStyle(clickable);
}

void WSlider::Available(int value)
{
    available = maximum() != 0 ? double(value) / maximum() : 0.0;
    update();
}

void WSlider::Chapters(const QVector<Chapter>* list)
{
    chapters = list;
}

bool WSlider::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && chapters && !chapters->isEmpty()) {
        ChapterToolTip(static_cast<QHelpEvent*>(event));
        return true;
    }
    return QSlider::event(event);
}

void WSlider::ChapterToolTip(QHelpEvent* help)
{
    QToolTip::showText(help->globalPos(), QStringLiteral(" "), this);
    const Chapter* under = nullptr;
    for (const Chapter& chapter : *chapters) {
        const int x = maximum() != 0 ? Round((width() - 2) * chapter.time / maximum()) : 0;
        if (x <= help->pos().x())
            under = &chapter;
    }
    if (under)
        QToolTip::showText(help->globalPos(), under->name, this);
}

void WSlider::mousePressEvent(QMouseEvent* event)
{
    if (width() * available > Round(event->localPos().x()))
        QSlider::mousePressEvent(event);
}

void WSlider::mouseMoveEvent(QMouseEvent* event)
{
    const double limit = width() * available;
    if (Round(event->localPos().x()) > limit) {
        QMouseEvent held(event->type(), QPointF(limit, 0), event->windowPos(), event->screenPos(),
                         event->button(), event->buttons(), event->modifiers(), event->source());
        QSlider::mouseMoveEvent(&held);
        return;
    }
    QSlider::mouseMoveEvent(event);
}

void WSlider::PaintSegment(QPainter& painter, int from, int length, int availablePx, int playedPx, int mid) const
{
    Bar(painter, from, from + std::min(length, availablePx - from) - 1, mid, availableColor);
    Bar(painter, from, from + std::max(std::min(length, playedPx - from), 0) - 1, mid, played);
}

void WSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int mid = height() / 2;
    const double perUnit = double(w) / (maximum() < 2 ? 1 : maximum());
    const int availablePx = Round(w * available);
    const int playedPx = Round(value() * perUnit);
    int m = 0;
    if (chapters) {
        for (const Chapter& chapter : *chapters) {
            const int a = Round(chapter.time * perUnit);
            Bar(painter, m, a - 2, mid, track);
            PaintSegment(painter, m, a - m - 1, availablePx, playedPx, mid);
            m = a + 1;
        }
    }
    Bar(painter, m, w - 1, mid, track);
    PaintSegment(painter, m, w - m, availablePx, playedPx, mid);

    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderHandle;
    option.activeSubControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
