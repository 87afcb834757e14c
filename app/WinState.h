#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// What the main window shows and plays, as one named value with the moves
// between values that the window allows. The window tells it what the
// learner did and what the engine and the server answered, asks it before it
// acts, and shows the result; nothing else keeps a copy of it.
//
// Anything that answers later carries the number of what it belongs to: a
// course opening, a page (every activation shows a new one) or a play of the
// decoder. An answer whose number is no longer current is dropped.
class WinState {
public:
    enum class Screen {
        NoCourse,       // the course list or another pane, no course open
        Opening,        // a course's refresh request is out
        Idle,           // a course is open and nothing of it is shown
        Blocked,        // an activation met an exam that must be passed first
        MediaStarting,  // a media item was handed to the decoder
        MediaPlaying,
        MediaPaused,
        MediaFailed,    // the item's play ended with an error on screen
        Text,
        ExamPage,
        ExamRunning,    // an attempt is in progress: nothing may leave it
    };

    // A content row of the open course: its identifier and display position.
    struct Item {
        QByteArray id;
        int row = -1;
        bool operator==(const Item& other) const { return id == other.id && row == other.row; }
        bool operator!=(const Item& other) const { return !(*this == other); }
    };

    // A message of the server held back while an attempt runs.
    struct Notice {
        int kind = 0;
        int code = 0;
        QString text;
    };

    Screen Now() const { return screen; }
    // A course is open (not merely opening).
    bool CourseOpen() const;
    bool MediaShown() const;
    const QByteArray& Lid() const { return lid; }
    const QByteArray& Cid() const { return cid; }
    // The item on screen (media, text or exam; a failed media item too);
    // none in the other screens.
    const std::optional<Item>& Current() const { return current; }
    // The exam that blocked the last activation, or the exam on screen.
    const std::optional<Item>& Gate() const { return gate; }
    // The media item whose play is under way (starting, playing or paused).
    bool Plays(const QByteArray& id) const;
    // The course is open or being opened: nothing may change it from the
    // course list meanwhile.
    bool Holds(const QByteArray& library, const QByteArray& course) const;

    // Course: NoCourse → Opening; the opening's number, or 0 when refused.
    // Continuing asks for the course's last item once it is open.
    int Open(const QByteArray& library, const QByteArray& course, bool continuing = false);
    // Opening → Idle (success) or NoCourse; false for another opening's end.
    bool Opened(int opening, bool success);
    // Any course screen but a running exam → NoCourse.
    bool Close();
    bool IsOpening(int opening) const { return screen == Screen::Opening && opening == openings; }
    // The number of the last opening (kept once the course is open).
    int Opening() const { return openings; }
    // Whether the last item is to be shown now: once, after an opening that
    // asked for it has succeeded, and only while the course shows nothing
    // yet (an attempt that went on, or an item the learner chose, comes first).
    bool TakeContinue();

    // Items; each is refused (false) while an attempt runs or no course is open.
    bool Block(const Item& exam);
    // The play's number is the decoder's.
    bool ShowMedia(const Item& item, quint64 play);
    bool ShowText(const Item& item);
    bool ShowExam(const Item& item);
    // Leaves whatever item is shown: → Idle.
    bool Stop();
    // The number of the page on screen; every shown item gets a new one.
    quint64 Page() const { return page; }
    // The decoder's number of the last play handed to it.
    quint64 Play() const { return play; }
    bool IsPage(quint64 shown) const { return CourseOpen() && shown == page; }

    // Reports of a play: dropped (false) unless it is the current play.
    bool IsPlay(quint64 play) const;
    bool Played(quint64 play, bool playing);
    bool Failed(quint64 play);

    // The exam page of that number starts or ends an attempt.
    bool ExamRunning(quint64 shown, bool running);

    // A server message: shown now (true) or held while an attempt runs.
    bool Show(const Notice& notice);
    std::optional<Notice> TakeHeld();

    // A course link that came while a course was opening or being added,
    // carried out once that has ended. The newest one wins.
    void KeepLink(const QString& link) { pendingLink = link; }
    QString TakeLink();

    static const char* Name(Screen screen);

private:
    bool ItemMayChange() const;
    void Enter(Screen next, const std::optional<Item>& item);

    Screen screen = Screen::NoCourse;
    QByteArray lid;
    QByteArray cid;
    std::optional<Item> current;
    std::optional<Item> gate;
    int openings = 0;
    bool continuing = false;
    quint64 page = 0;
    quint64 play = 0;
    std::optional<Notice> held;
    QString pendingLink;
};
