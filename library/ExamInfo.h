#pragma once

#include <QJsonArray>

// What the exam flow needs of an exam item of a course, free of any widget.
struct ExamInfo {
    QJsonArray questions;   // "items"
    int count = 0;          // number of questions
    int mark = 0;           // "exam"."mark": least share of right answers, percent
    int minutes = 0;        // "exam"."time": time allowed
    int wait = 0;           // "exam"."wait": minutes to wait after a failed attempt
    bool preq = false;      // "exam"."preq" non-zero: gates every later item
    bool online = false;    // "exam"."online" non-zero: the server decides when it may start
    bool passed = false;    // the user state's "exams" holds this item's "_id"
};
