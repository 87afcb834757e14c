#pragma once

#include <QWidget>

// A slim line that shows a share done, filled from where the interface
// starts reading: the left in a left-to-right interface, the right otherwise.
// The line is drawn in the widget's contents rectangle.
// Assistive technology reads the share as its percent.
class WShare : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int percent READ Percent)

public:
    explicit WShare(QWidget* parent = nullptr);

    double Share() const { return share; }
    int Percent() const;
    // From 0 (nothing) to 1 (all).
    void SetShare(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double share = 0;
};
