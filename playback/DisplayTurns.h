#pragma once

struct AVFrame;
struct AVStream;

// How far a picture is to be turned for showing, as recorded by cameras
// that store their pictures as the sensor saw them (a phone held upright
// records a landscape picture with a display matrix turning it by 90°).
// Only whole quarter turns count; a mirrored picture is shown as stored.

// Clockwise quarter turns (0 to 3) that show the stream's pictures upright.
int StreamQuarterTurns(const AVStream* stream);
// The same, carried by a frame (see MarkQuarterTurns).
int FrameQuarterTurns(const AVFrame* frame);
// Lets a frame carry its turns to a surface that turns it itself.
// False when the side data cannot be allocated.
bool MarkQuarterTurns(AVFrame* frame, int turns);
