#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class QSlider;

// What assistive technology sees of the rate control's slider: a slider
// whose value is the playback rate (1.5 for one and a half times), spoken as
// the badge writes it, rather than the index of the rate's step.
class AccessibleRate : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleRate(QSlider* slider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QSlider* Slider() const;
};
