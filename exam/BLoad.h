#pragma once

#include <QFrame>

class QLabel;
class WLoad;

// A caption button that can turn busy: while busy it shows a small spinner
// beside its caption and ignores clicks.
class BLoad : public QFrame {
    Q_OBJECT

public:
    explicit BLoad(const QString& text, QWidget* parent = nullptr);

    bool Busy() const { return busy; }
    // Starts or stops the spinner with the busy state.
    void SetBusy(bool on);
    QLabel* Caption() const { return label; }
    WLoad* Spinner() const { return spinner; }

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool busy = false;
    WLoad* spinner;
    QLabel* label;
};
