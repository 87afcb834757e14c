#pragma once

#include <QWidgetAction>

class QLabel;

// A menu entry drawn by a label, so that its text follows the interface's
// direction and the application style like every other label.
class WAction : public QWidgetAction {
    Q_OBJECT

public:
    WAction(const QString& text, QObject* parent);

    QLabel* Label() const { return label; }

private:
    QLabel* label;
};
