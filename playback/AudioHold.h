#pragma once

#include <cstddef>
#include <deque>

struct AVFrame;

// Keeps filtered sound back until the pictures decoded so far have reached
// its time. Video decoders hand out each picture several packets after it
// came in (frame threading, reordering), so in decode order the sound runs
// ahead of the pictures; queued as it comes, it would be written to the
// device before the pictures of the same moment even exist, and they would
// all be shown late. Held back, each picture goes into the queue ahead of
// its sound and the player can show it when the sound reaches it.
//
// The hold is bounded: sound more than Limit ahead of the oldest held frame
// goes regardless, so a video stream that ends early or has long gaps
// between pictures never starves the sound.
//
// An output starts playing only once it holds its buffer's worth of sound.
// So that the sound starts with the first picture instead of waiting for the
// pictures after it to be decoded, the sound up to a start lead beyond the
// first picture after an open or a seek goes as soon as that picture exists;
// the pictures of that stretch are decoded while the output fills.
class AudioHold {
public:
    static constexpr double LimitSeconds = 0.5;

    struct Frame {
        AVFrame* frame;
        double seconds;
    };

    ~AudioHold();
    AudioHold() = default;
    AudioHold(const AudioHold&) = delete;
    AudioHold& operator=(const AudioHold&) = delete;

    // After an open or a seek: pictures is whether there are pictures to
    // wait for; none have been decoded yet. startLead: seconds of sound
    // beyond the first picture that go with it.
    void Reset(bool pictures, double startLead);
    // Takes ownership of a filtered frame that starts at seconds.
    void Add(AVFrame* frame, double seconds);
    // Pictures up to seconds have been decoded (shown or not).
    void PicturesReached(double seconds);
    // Lets everything held now go (the end of the media, or a wait for
    // data); what is added later is held again.
    void LetGo();
    // The next frame free to go, in order; false when none. The caller owns it.
    bool Next(Frame& next);
    // Frees every held frame.
    void Free();

private:
    std::deque<Frame> frames;
    bool waitForPictures = false;
    double reached = 0;
    double startUntil = 0;  // sound up to this time goes once a picture was reached
    double lead = 0;
    bool anyReached = false;
    std::size_t letGo = 0;  // frames at the front that go regardless
};
