#pragma once

#include <QString>
#include <functional>

class Win;
class WinFixture;

// A walk through every main screen of the window as a learner reaches them,
// for tests that check something on each screen: welcome (empty library),
// course list, the course link dialog, content screen, text, a playing
// video with its bars, download list, settings, an exam's first page and
// the running exam. The course on the server has a text, a video and an
// exam, titled in Farsi when the language is Farsi.
class ScreenTour {
public:
    // Called on each screen once it is on show, with the screen's name.
    using Look = std::function<void(Win&, const QString& screen)>;

    // The data table of a walk: a "language" column, English and Farsi.
    static void Languages();

    // Resets the fixture, sets the language and walks; the language is
    // removed again at the end. Returns what stopped the walk before its
    // end, or an empty text when every screen was reached.
    static QString Walk(WinFixture& fixture, const QString& language, const Look& look);
};
