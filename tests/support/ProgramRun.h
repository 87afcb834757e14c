#pragma once

#include <QStringList>
#include <functional>

class Win;

// Runs the program's start-up (with these course links as its arguments) on
// the test's own application object and plays the user's part once the main
// window is built and the program's loop runs: steps, then closing the
// window. Returns the program's exit code; the database connections it left
// are closed.
class ProgramRun {
public:
    static int Run(const QStringList& links, const std::function<void(Win&)>& steps);
};
