#include "playback/DisplayTurns.h"

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
}

namespace {
constexpr int MatrixBytes = 9 * sizeof(int32_t);

int QuarterTurns(const uint8_t* matrix, size_t size)
{
    if (!matrix || size < size_t(MatrixBytes))
        return 0;
    // The matrix's angle is counter-clockwise; a picture is shown upright by
    // turning it back the other way.
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    const long quarters = std::lround(-counterClockwise / 90.0);
    return int(((quarters % 4) + 4) % 4);
}
}  // namespace

int StreamQuarterTurns(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    return QuarterTurns(matrix, size);
}

int FrameQuarterTurns(const AVFrame* frame)
{
    const AVFrameSideData* data = av_frame_get_side_data(frame, AV_FRAME_DATA_DISPLAYMATRIX);
    return data ? QuarterTurns(data->data, data->size) : 0;
}

bool MarkQuarterTurns(AVFrame* frame, int turns)
{
    AVFrameSideData* data = av_frame_new_side_data(frame, AV_FRAME_DATA_DISPLAYMATRIX, MatrixBytes);
    if (!data)
        return false;
    // Reads back through av_display_rotation_get as -90° per turn, as a
    // stream's matrix does.
    av_display_rotation_set(reinterpret_cast<int32_t*>(data->data), 90.0 * turns);
    return true;
}
