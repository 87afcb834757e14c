#pragma once

#include <QColor>
#include <QRect>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

// A spinning arc that also shows a percentage once progress is known.
// Hidden while stopped.
class WLoad : public QWidget {
    Q_OBJECT

public:
    WLoad(int diameter, int lineWidth, int textSize, const QColor& arc,
          std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr);

    // 0 spins without text; 1 or more stops and hides.
    void Progress(double value);
    void Stop();
    bool Spinning() const { return animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Phase(const QVariant& value);
    void Recentre();

    int diameter;
    int lineWidth;
    int textSize;
    QColor arc;
    std::optional<QColor> background;
    double progress = 0;
    double phase = 0;
    QVariantAnimation animation;
    QRect area;
};
