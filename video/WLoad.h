#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

// A spinning arc that shows a percentage once the progress is known.
class WLoad : public QWidget {
    Q_OBJECT

public:
    WLoad(int diameter, int lineWidth, int textSize, const QColor& arc,
          std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr);

    // 0 spins without a number; 0 < value < 1 also shows the percentage;
    // 1 or more stops and hides.
    void Progress(double value);
    void Stop();

    bool Spinning() const;
    // The text drawn in the middle, empty while the progress is unknown.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Phase(const QVariant& value);
    QRect UpdateArea() const;

    const int diameter;
    const int lineWidth;
    const int textSize;
    const QColor arc;
    const std::optional<QColor> background;
    double progress = 0;
    double phase = 0;
    QVariantAnimation animation;
};
