#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

// The clickable heading of a segment: its title and an arrow that shows
// whether the segment is open. It cannot be clicked while the segment holds
// the current item.
class WSegHead : public QWidget {
    Q_OBJECT

public:
    WSegHead(const QString& name, QWidget* parent = nullptr);

    void SetArrow(bool open);
    bool Clickable() const { return clickable; }
    // Off dims the arrow: the segment stays open while it holds the current item.
    void SetClickable(bool on);
    QLabel* Name() const { return name; }
    QLabel* Arrow() const { return arrow; }
    double ArrowOpacity() const;

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* name;
    QLabel* arrow;
    QGraphicsOpacityEffect* fade;
    bool clickable = true;
};
