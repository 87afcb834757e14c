#pragma once

#include "library/Chapter.h"

#include <QColor>
#include <QSlider>
#include <QVector>

// A horizontal slider that paints its own groove: the part not yet
// available, the available part and the played part, split into one segment
// per chapter. Clicks jump straight to the clicked point, but only inside the
// available part; a drag stops at its end.
class WSlider : public QSlider {
    Q_OBJECT

public:
    WSlider(int minimum, int maximum, int value, QWidget* parent = nullptr);

    // value seconds of maximum() may be sought (and show as available).
    void Available(int value);
    // The chapters the groove is split by. The slider keeps its own copy, so
    // the row they came from may go away.
    void Chapters(const QVector<Chapter>& list);
    // The value a click at x jumps to.
    int ValueAt(int x) const;

    double AvailableFraction() const { return available; }

    // For a slider that hovering its control reveals: open widens the
    // control to width and shows the slider; closing hides it and narrows
    // the control back to width, and the bar around lays out at once.
    void Unfold(bool open, int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<Chapter> chapters;
    const QColor trackColour{0x55, 0x55, 0x55};
    const QColor availableColour{0xCC, 0xCC, 0xCC};
    const QColor playedColour;
    double available = 1.0;
};
