#pragma once

#include <QPushButton>

// A flat icon button, as every bar of the program uses: no focus, a pointing
// hand, the SVG ":/img/<name>.svg" as its icon. Its tool tip is also the
// name a screen reader speaks for it.
class BButton : public QPushButton {
    Q_OBJECT

public:
    // height 0 makes the button square; paddingBottom lifts the icon.
    BButton(const QString& name, const QString& toolTip, int iconSize, int width, int height = 0,
            int paddingBottom = 0, QWidget* parent = nullptr);

    // The icon resource of that name.
    static QString IconPath(const QString& name);

protected:
    bool event(QEvent* event) override;
};
