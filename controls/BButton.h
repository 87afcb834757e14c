#pragma once

#include <QPushButton>

// A flat icon button with a tool tip, the button of every bar of the program.
// The icon is ":/img/<name>.svg".
class BButton : public QPushButton {
    Q_OBJECT

public:
    BButton(const QString& name, const QString& toolTip, int iconSize, int width, int height = 0,
            int paddingBottom = 0, QWidget* parent = nullptr);
};
