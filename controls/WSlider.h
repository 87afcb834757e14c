#pragma once

#include "library/Chapter.h"

#include <QColor>
#include <QSlider>
#include <QVector>

// A horizontal slider that paints its own groove: the part that may be sought
// (the available fraction), the part already played, and a 2-pixel gap at
// every chapter start. Clicks jump to the clicked value; nothing past the
// available part can be reached.
class WSlider : public QSlider {
    Q_OBJECT

public:
    WSlider(int minimum, int maximum, int value, QWidget* parent = nullptr);

    // value / maximum of the groove becomes available; 0 when the maximum is 0.
    void Available(int value);
    double AvailableFraction() const { return available; }
    // The chapter list of the current item (not owned; may be null).
    void Chapters(const QVector<Chapter>* list);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Paints one segment [from, to) of the groove: track, available, played.
    void PaintSegment(class QPainter& painter, int from, int length, int availablePx, int playedPx, int mid) const;
    void ChapterToolTip(class QHelpEvent* help);

    const QVector<Chapter>* chapters = nullptr;
    QColor track{0x55, 0x55, 0x55};
    QColor availableColor{0xCC, 0xCC, 0xCC};
    QColor played;
    double available = 1.0;
};
