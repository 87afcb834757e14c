/*
 * Adapts a widget for assistive technology by adding to Qt's QAccessibleWidget what the widget's
 * properties and role tell. The "percent" property switches on the value interface and the value
 * text, the expanded property sets the tree state, and a list or tree item role adds a press
 * action. The properties are read at each query, so no copy has to be kept in step.
 */
#include "app/look/AccessibleRow.h"

#include "app/look/AccessRoles.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
const char* const Percent = "percent";
}  // namespace

AccessibleRow::AccessibleRow(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

bool AccessibleRow::HasPercent() const
{
    return object()->property(Percent).isValid();
}

void* AccessibleRow::interface_cast(QAccessible::InterfaceType type)
{
    // The value interface is a second base class, so the cast is needed to make the untyped
    // pointer point to that part of the object.
    if (type == QAccessible::ValueInterface && HasPercent())
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleRow::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value && HasPercent())
        return QStringLiteral("%1%").arg(currentValue().toInt());
    return QAccessibleWidget::text(t);
}

bool AccessibleRow::IsRow() const
{
    return role() == QAccessible::ListItem || role() == QAccessible::TreeItem;
}

QAccessible::State AccessibleRow::state() const
{
    QAccessible::State now = QAccessibleWidget::state();
    const QVariant open = object()->property(AccessRoles::Expanded);
    // Without the property the widget gets none of these three flags here.
    if (open.isValid()) {
        now.expandable = true;
        now.expanded = open.toBool();
        now.collapsed = !open.toBool();
    }
    return now;
}

QStringList AccessibleRow::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (IsRow())
        names.prepend(pressAction());
    return names;
}

// The same road as the keyboard's: the row decides what Enter means.
void AccessibleRow::doAction(const QString& actionName)
{
    if (actionName != pressAction() || !IsRow()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so an event on the stack lives long enough.
    QCoreApplication::sendEvent(widget(), &press);
}

QVariant AccessibleRow::currentValue() const
{
    return object()->property(Percent);
}

// A share done is shown, not set.
void AccessibleRow::setCurrentValue(const QVariant&) {}

QVariant AccessibleRow::maximumValue() const
{
    return 100;
}

QVariant AccessibleRow::minimumValue() const
{
    return 0;
}

QVariant AccessibleRow::minimumStepSize() const
{
    return 1;
}
