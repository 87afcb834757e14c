/*
 * Tracks which screen the window is on and which course, item and decoder play belong to it,
 * turning down moves the present screen does not allow. Moves to another page go through Enter,
 * which resets what belonged to the old one and raises the page number. Played, Failed and
 * ExamRunning change the screen alone, so the page number and the item stay. A refused move
 * returns false, or 0 from Open, and leaves the state as it was.
 */
#include "app/WinState.h"

#include <utility>

bool WinState::CourseOpen() const
{
    return screen != Screen::NoCourse && screen != Screen::Opening;
}

bool WinState::MediaShown() const
{
    return screen == Screen::MediaStarting || screen == Screen::MediaPlaying || screen == Screen::MediaPaused
        || screen == Screen::MediaFailed;
}

bool WinState::Plays(const QByteArray& id) const
{
    return MediaShown() && screen != Screen::MediaFailed && current && current->id == id;
}

bool WinState::Holds(const QByteArray& library, const QByteArray& course) const
{
    // A failed opening leaves lid and cid filled, so the screen has to be checked as well.
    return screen != Screen::NoCourse && lid == library && cid == course;
}

int WinState::Open(const QByteArray& library, const QByteArray& course, bool continueThen)
{
    if (screen != Screen::NoCourse)
        return 0;
    lid = library;
    cid = course;
    Enter(Screen::Opening, std::nullopt);
    // Enter clears the wish to continue, so it is stored only afterwards.
    continuing = continueThen;
    // Counting up before returning makes the first number 1, which keeps 0 free for a refusal.
    return ++openings;
}

// Every move but the opening's success forgets the wish.
bool WinState::TakeContinue()
{
    // The exchange runs only on Idle and clears the wish, so a second call gives false.
    return screen == Screen::Idle && std::exchange(continuing, false);
}

bool WinState::Opened(int opening, bool success)
{
    if (!IsOpening(opening))
        return false;
    // Read before Enter wipes it; a failed opening drops the wish.
    const bool continueThen = continuing && success;
    Enter(success ? Screen::Idle : Screen::NoCourse, std::nullopt);
    continuing = continueThen;
    return true;
}

bool WinState::Close()
{
    if (!CourseOpen() || screen == Screen::ExamRunning)
        return false;
    Enter(Screen::NoCourse, std::nullopt);
    return true;
}

bool WinState::ItemMayChange() const
{
    return CourseOpen() && screen != Screen::ExamRunning;
}

void WinState::Enter(Screen next, const std::optional<Item>& item)
{
    screen = next;
    current = item;
    gate.reset();
    continuing = false;
    ++page;
}

bool WinState::Block(const Item& exam)
{
    if (!ItemMayChange())
        return false;
    Enter(Screen::Blocked, std::nullopt);
    // Set after Enter, which empties gate.
    gate = exam;
    return true;
}

bool WinState::ShowMedia(const Item& item, quint64 decoderPlay)
{
    if (!ItemMayChange())
        return false;
    Enter(Screen::MediaStarting, item);
    play = decoderPlay;
    return true;
}

bool WinState::ShowText(const Item& item)
{
    if (!ItemMayChange())
        return false;
    Enter(Screen::Text, item);
    return true;
}

bool WinState::ShowExam(const Item& item)
{
    if (!ItemMayChange())
        return false;
    Enter(Screen::ExamPage, item);
    gate = item;
    return true;
}

bool WinState::Stop()
{
    if (!ItemMayChange())
        return false;
    Enter(Screen::Idle, std::nullopt);
    return true;
}

bool WinState::IsPlay(quint64 decoderPlay) const
{
    // The play number is kept after the item is left, so the screen is checked too; a failed play
    // takes no more reports.
    return MediaShown() && screen != Screen::MediaFailed && decoderPlay == play;
}

bool WinState::Played(quint64 decoderPlay, bool playing)
{
    if (!IsPlay(decoderPlay))
        return false;
    screen = playing ? Screen::MediaPlaying : Screen::MediaPaused;
    return true;
}

bool WinState::Failed(quint64 decoderPlay)
{
    if (!IsPlay(decoderPlay))
        return false;
    screen = Screen::MediaFailed;
    return true;
}

bool WinState::ExamRunning(quint64 shown, bool running)
{
    // A start counts only from ExamPage and an end only from ExamRunning, so a repeated report is
    // refused.
    const Screen from = running ? Screen::ExamPage : Screen::ExamRunning;
    if (screen != from || shown != page)
        return false;
    screen = running ? Screen::ExamRunning : Screen::ExamPage;
    return true;
}

bool WinState::Show(const Notice& notice)
{
    if (screen != Screen::ExamRunning)
        return true;
    // There is one slot: a second notice during the attempt replaces the first.
    held = notice;
    return false;
}

std::optional<WinState::Notice> WinState::TakeHeld()
{
    // The held notice stays in place until the attempt has ended.
    if (screen == Screen::ExamRunning)
        return std::nullopt;
    std::optional<Notice> notice = held;
    held.reset();
    return notice;
}

QString WinState::TakeLink()
{
    QString link;
    // The swap leaves pendingLink empty, so a kept link is handed out once.
    link.swap(pendingLink);
    return link;
}

const char* WinState::Name(Screen screen)
{
    switch (screen) {
    case Screen::NoCourse:
        return "no course";
    case Screen::Opening:
        return "opening";
    case Screen::Idle:
        return "idle";
    case Screen::Blocked:
        return "blocked";
    case Screen::MediaStarting:
        return "media starting";
    case Screen::MediaPlaying:
        return "media playing";
    case Screen::MediaPaused:
        return "media paused";
    case Screen::MediaFailed:
        return "media failed";
    case Screen::Text:
        return "text";
    case Screen::ExamPage:
        return "exam page";
    case Screen::ExamRunning:
        return "exam running";
    }
    return "?";
}
