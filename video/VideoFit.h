#pragma once

#include <QRect>
#include <QSize>

// Where a picture of size video goes inside an area so that it keeps its
// aspect ratio, fills one side of the area and is centred along the other
// (letter-box or pillar-box). Scaled sides round half up; the centring
// offsets are whole-pixel halves of the spare room.
// A video without a size (an audio item) fills the whole area.
QRect FitVideo(const QSize& area, const QSize& video);
