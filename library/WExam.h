#pragma once

#include "library/WContent.h"

// An exam item row. The exam flow sets its running flag while the exam is in
// progress and its passed flag when the learner passes it.
class WExam : public WContent {
    Q_OBJECT

public:
    using WContent::WContent;

    bool Passed() const { return passed; }
    void SetPassed(bool on) { passed = on; }
    bool Running() const { return running; }
    void SetRunning(bool on) { running = on; }

private:
    bool passed = Row().exam.passed;
    bool running = false;
};
