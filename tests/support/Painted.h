#pragma once

#include <QColor>
#include <QImage>

// How much of a picture is painted in one exact colour: a colour no theme
// uses tells whether a given picture was drawn at all.
class Painted {
public:
    static int Count(const QImage& image, const QColor& colour);
};
