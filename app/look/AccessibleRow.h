#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

// What assistive technology sees of one of the program's own list rows or
// progress lines: the role the role table gives its class, the name the
// widget was given, and, for a widget with an integer "percent" property,
// that share as its value; a node of a tree whether it is open. Pressing a
// row is what the Enter key does on it.
class AccessibleRow : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AccessibleRow(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    bool HasPercent() const;
    bool IsRow() const;
};
