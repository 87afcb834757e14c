#pragma once

#include <QWidget>

// What the player area shows while nothing else is: the program's logo,
// name and version on black.
class WLogo : public QWidget {
    Q_OBJECT

public:
    explicit WLogo(QWidget* parent = nullptr);
};
