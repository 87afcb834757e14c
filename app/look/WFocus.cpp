#include "app/look/WFocus.h"

#include "app/KeyRouter.h"
#include "app/look/Theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

WFocus::WFocus(QWidget* window) : QWidget(window), window(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
}

WFocus::~WFocus()
{
    qApp->removeEventFilter(this);
}

// Back to the window first: a row that goes away must not take the frame
// with it.
void WFocus::Leave()
{
    if (target)
        target->removeEventFilter(this);
    target = nullptr;
    setParent(window);
    hide();
}

void WFocus::Follow(QWidget* now)
{
    Leave();
    if (!keyboard || now == window || now->window() != window || KeyRouter::FocusOf(now) == KeyRoute::Focus::Text)
        return;
    target = now;
    setParent(now);
    setGeometry(now->rect());
    show();
    raise();
}

bool WFocus::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            keyboard = reason != Qt::MouseFocusReason;
        if (watched->isWidgetType())
            Follow(static_cast<QWidget*>(watched));
        break;
    }
    case QEvent::FocusOut:
        if (watched == target && QApplication::focusWidget() != target)
            Leave();
        break;
    case QEvent::Resize:
        if (watched == target)
            setGeometry(target->rect());
        break;
    case QEvent::ChildAdded:
        if (watched == target)
            raise();
        break;
    default:
        break;
    }
    return false;
}

// Each ring is filled as four bands a pixel wide inside the edge: a line
// drawn on the edge would lie half outside the widget at a screen ratio
// above 1, and that half would be cut off.
void WFocus::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto ring = [&painter](const QRect& edge, const QColor& colour) {
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), colour);
        painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), colour);
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), colour);
        painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), colour);
    };
    ring(rect(), QColor(QLatin1String(Theme::ColorText)));
    ring(rect().adjusted(1, 1, -1, -1), QColor(QLatin1String(Theme::ColorAccent)));
}
