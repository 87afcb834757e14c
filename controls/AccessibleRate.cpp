/*
 * Translates between the slider's integer steps and playback rates for assistive technology.
 * Readings pass the slider's step through PlaybackRate, and a rate set from outside goes back
 * through PlaybackRate::Step, so the slider holds the only state.
 */
#include "controls/AccessibleRate.h"

#include "controls/PlaybackRate.h"

#include <QSlider>

AccessibleRate::AccessibleRate(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

QSlider* AccessibleRate::Slider() const
{
    return static_cast<QSlider*>(widget());
}

void* AccessibleRate::interface_cast(QAccessible::InterfaceType type)
{
    // With two base classes the pointer must become the value interface before it turns into
    // void*, or the caller would read it at the wrong offset.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleRate::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return PlaybackRate::Text(Slider()->value());
    return QAccessibleWidget::text(t);
}

QVariant AccessibleRate::currentValue() const
{
    return PlaybackRate::Rate(Slider()->value());
}

// Assistive technology sets a rate; the slider takes the nearest step.
void AccessibleRate::setCurrentValue(const QVariant& value)
{
    Slider()->setValue(PlaybackRate::Step(value.toDouble()));
}

QVariant AccessibleRate::maximumValue() const
{
    return PlaybackRate::Rate(Slider()->maximum());
}

QVariant AccessibleRate::minimumValue() const
{
    return PlaybackRate::Rate(Slider()->minimum());
}

QVariant AccessibleRate::minimumStepSize() const
{
    // Steps are evenly spaced, so the first two stand for the rest: 0.6 - 0.5, about 0.1.
    return PlaybackRate::Rate(PlaybackRate::Lowest + 1) - PlaybackRate::Rate(PlaybackRate::Lowest);
}
