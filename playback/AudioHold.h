#pragma once

#include <QtGlobal>
#include <cstddef>
#include <deque>
#include <mutex>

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
// At the start of an item the sound up to a start lead beyond its first
// frame goes at once, before any picture exists: the pictures are decoded in
// a thread of their own and would make the sound wait for the slow first
// picture of a large video. After a seek the picture comes first (the player
// shows it before it plays any sound), so the sound up to the start lead
// beyond that picture goes as soon as it exists. Either way the pictures of
// that stretch are decoded while the output fills.
//
// The pictures are reported from the picture thread and the sound comes and
// goes in the decoder thread, hence the lock. Each open or seek is a turn;
// reports of pictures of an earlier turn are ignored.
class AudioHold {
public:
    static constexpr double LimitSeconds = 0.5;
    // After a seek, until its first picture: the player plays no sound before
    // that picture, and the sound read meanwhile runs further ahead of the
    // pictures than the decoder's delay, so it waits within a wider bound.
    static constexpr double FirstPictureLimitSeconds = 2.0;

    struct Frame {
        AVFrame* frame;
        double seconds;
    };

    ~AudioHold();
    AudioHold() = default;
    AudioHold(const AudioHold&) = delete;
    AudioHold& operator=(const AudioHold&) = delete;

    // Whether the start lead goes before any picture (an open) or with the
    // first picture (a seek).
    enum class Lead { SoundFirst, PictureFirst };

    // After an open or a seek, in the given turn: pictures is whether there
    // are pictures to wait for; none have been decoded yet. startLead:
    // seconds of sound that go at the start.
    void Reset(bool pictures, double startLead, Lead lead, quint64 turn);
    // Takes ownership of a filtered frame that starts at seconds.
    void Add(AVFrame* frame, double seconds);
    // Pictures of the turn up to seconds have been decoded (shown or not).
    void PicturesReached(double seconds, quint64 turn);
    // Lets everything held now go (the end of the media, or a wait for
    // data); what is added later is held again.
    void LetGo();
    // The next frame free to go, in order; false when none. The caller owns it.
    bool Next(Frame& next);
    // Frees every held frame.
    void Free();

private:
    bool Released(const Frame& first) const;
    void FreeHeld();

    std::mutex lock;
    std::deque<Frame> frames;
    bool waitForPictures = false;
    quint64 turn = 0;
    Lead leadFrom = Lead::PictureFirst;
    double reached = 0;
    double startUntil = 0;  // sound up to this time goes once the start is known
    double lead = 0;
    bool anyReached = false;
    bool startKnown = false;
    std::size_t letGo = 0;  // frames at the front that go regardless
};
