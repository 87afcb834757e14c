#include "controls/WSlider.h"

#include "app/look/Theme.h"
#include "controls/ChapterMarks.h"
#include "controls/SClickable.h"
#include "controls/SliderGroove.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>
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
    hide();
    control->setFixedWidth(width);
    QCoreApplication::processEvents();
}

bool WSlider::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || chapters.isEmpty())
        return QSlider::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    ShowChapterTip(help->pos(), help->globalPos());
    return true;
}

void WSlider::ShowChapterTip(const QPoint& local, const QPoint& global)
{
    // The blank tip first makes Qt move an open tip to the new place.
    QToolTip::showText(global, QStringLiteral(" "), this);
    const int found = ChapterMarks::AtPixel(chapters, width(), maximum(), local.x());
    if (found >= 0)
        QToolTip::showText(global, chapters[found].name, this);
}

void WSlider::mousePressEvent(QMouseEvent* event)
{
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
    option.subControls = QStyle::SC_SliderHandle;
    option.activeSubControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
