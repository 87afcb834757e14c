#pragma once

#include <QWidget>

// A slim line that shows a share done, filled from where the interface
// starts reading: the left in a left-to-right interface, the right otherwise.
// The line is drawn in the widget's contents rectangle.
class WShare : public QWidget {
    Q_OBJECT

public:
    explicit WShare(QWidget* parent = nullptr);

    double Share() const { return share; }
    // From 0 (nothing) to 1 (all).
    void SetShare(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double share = 0;
};
