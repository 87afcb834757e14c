#include "app/KeyRouter.h"

#include "controls/BButton.h"
#include "library/TreeRow.h"
#include "library/WPane.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollArea>
#include <algorithm>

namespace {
template <typename T>
T* Ancestor(QWidget* widget)
{
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* found = qobject_cast<T*>(at))
            return found;
    }
    return nullptr;
}

// What a list holds: the rows of a scroll area's content; an exam page's
// options when it does not scroll.
QWidget* ListOf(QWidget* widget)
{
    auto* area = Ancestor<QScrollArea>(widget);
    return area && area->widget() ? area->widget() : widget->window();
}

bool Reachable(QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

// The rows of a list that are shown, from top to bottom.
QVector<QWidget*> Rows(QWidget* list)
{
    QVector<QWidget*> rows;
    for (QWidget* widget : list->findChildren<QWidget*>()) {
        if (Reachable(widget) && KeyRouter::FocusOf(widget) == KeyRoute::Focus::Row)
            rows.append(widget);
    }
    std::stable_sort(rows.begin(), rows.end(), [list](QWidget* one, QWidget* other) {
        return one->mapTo(list, QPoint()).y() < other->mapTo(list, QPoint()).y();
    });
    return rows;
}

void Focus(QWidget* widget, bool forward)
{
    widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (auto* area = Ancestor<QScrollArea>(widget))
        area->ensureWidgetVisible(widget, 0, 0);
}

// The widgets after (or before) one in its window's focus chain, until the
// chain comes round to it again; stops where step says so.
void Walk(QWidget* from, bool forward, const std::function<bool(QWidget*)>& step)
{
    for (QWidget* at = forward ? from->nextInFocusChain() : from->previousInFocusChain(); at && at != from;
         at = forward ? at->nextInFocusChain() : at->previousInFocusChain()) {
        if (!step(at))
            return;
    }
}
}  // namespace

KeyRouter::KeyRouter(QWidget* window, std::function<void(int key)> player)
    : QObject(window), window(window), player(std::move(player))
{
    qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter()
{
    qApp->removeEventFilter(this);
}

KeyRoute::Focus KeyRouter::FocusOf(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return KeyRoute::For(face ? face->role() : QAccessible::NoRole);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    // A key goes to the focus widget first and then up its parents; only its
    // first delivery is routed, and only in this window (not in its dialogs).
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return false;
    auto* focus = static_cast<QWidget*>(watched);
    if (focus->window() != window || focus == window)
        return false;
    return Route(focus, static_cast<QKeyEvent*>(event));
}

bool KeyRouter::Route(QWidget* focus, QKeyEvent* key)
{
    const KeyRoute::Action action = KeyRoute::For(key->key(), key->modifiers(), FocusOf(focus),
                                                  Ancestor<WPane>(focus) != nullptr,
                                                  focus->layoutDirection() == Qt::RightToLeft);
    switch (action) {
    case KeyRoute::Action::Pass:
        return false;
    case KeyRoute::Action::Player:
        player(key->key());
        break;
    case KeyRoute::Action::Activate:
        return Activate(focus);
    case KeyRoute::Action::Previous:
    case KeyRoute::Action::Next:
        Move(focus, action == KeyRoute::Action::Next);
        break;
    case KeyRoute::Action::PreviousArea:
    case KeyRoute::Action::NextArea:
        Leave(focus, action == KeyRoute::Action::NextArea);
        break;
    case KeyRoute::Action::Back:
        Back(focus);
        break;
    case KeyRoute::Action::First:
    case KeyRoute::Action::Last:
        End(focus, action == KeyRoute::Action::Last);
        break;
    case KeyRoute::Action::Inward:
    case KeyRoute::Action::Outward:
        Step(focus, action == KeyRoute::Action::Inward);
        break;
    }
    return true;
}

bool KeyRouter::Activate(QWidget* focus)
{
    if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
        button->click();
        return true;
    }
    if (auto* box = qobject_cast<QComboBox*>(focus)) {
        box->showPopup();
        return true;
    }
    return false;
}

// Up and Down stay in the list and stop at its ends. The rows of a side
// area list go in the order they are shown, whenever they were made (the
// rows of a segment are made when it first opens); options in their
// window's order.
void KeyRouter::Move(QWidget* from, bool forward)
{
    QWidget* list = ListOf(from);
    const KeyRoute::Focus kind = FocusOf(from);
    if (kind == KeyRoute::Focus::Row) {
        const QVector<QWidget*> rows = Rows(list);
        const int at = rows.indexOf(from) + (forward ? 1 : -1);
        if (at >= 0 && at < rows.size())
            Focus(rows.at(at), forward);
        return;
    }
    Walk(from, forward, [&](QWidget* at) {
        if (!list->isAncestorOf(at) || !Reachable(at) || FocusOf(at) != kind)
            return true;
        Focus(at, forward);
        return false;
    });
}

// Home and End: the first and the last row shown.
void KeyRouter::End(QWidget* from, bool last)
{
    const QVector<QWidget*> rows = Rows(ListOf(from));
    if (!rows.isEmpty())
        Focus(last ? rows.last() : rows.first(), !last);
}

// Right and Left on a node of a tree; rows that are no node keep them.
void KeyRouter::Step(QWidget* from, bool inward)
{
    auto* node = dynamic_cast<TreeRow*>(from);
    QWidget* next = !node ? nullptr : inward ? node->Inward() : node->Outward();
    if (next)
        Focus(next, inward);
}

// Tab makes the whole list one stop: the focus goes to the first widget
// outside it.
void KeyRouter::Leave(QWidget* from, bool forward)
{
    QWidget* list = ListOf(from);
    Walk(from, forward, [&](QWidget* at) {
        if (!Reachable(at) || (list->isAncestorOf(at) && FocusOf(at) == KeyRoute::Focus::Row))
            return true;
        Focus(at, forward);
        return false;
    });
}

void KeyRouter::Back(QWidget* from)
{
    BButton* back = Ancestor<WPane>(from)->Back();
    if (back->isVisible() && back->isEnabled())
        back->click();
}
