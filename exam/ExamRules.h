#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QtGlobal>
#include <functional>

// The exam flow's decisions, free of widgets: scoring, which attempts are
// reported, the retake wait and the list of passed exams.
class ExamRules {
public:
    // numerator / denominator rounded half away from zero; denominator != 0.
    static qint64 RoundedDivision(qint64 numerator, qint64 denominator);
    // Share of right answers in percent, rounded half away from zero; 0 for
    // an exam without questions, which is never graded.
    static int Percent(int correct, int count);
    static bool Passed(int percent, int mark) { return percent >= mark; }
    // An attempt goes to the server unless the exam was passed before; of a
    // failed attempt only an online exam's is reported.
    static bool Reported(bool passedBefore, bool passedNow, bool online)
    {
        return !passedBefore && (passedNow || online);
    }

    // Seconds left before a retake, for a wait of waitMinutes counted from
    // the stored moment from (seconds since the epoch); < 1 means none.
    // Never more than the imposed wait (seconds; < 0 when none was stored,
    // then the exam's own wait bounds it), so a clock set back cannot stretch
    // a wait of minutes into days.
    static qint64 RetakeLeft(int waitMinutes, qint64 from, qint64 imposed, qint64 now);
    // The moment to store when the server still imposes waitSeconds, so that
    // RetakeLeft gives exactly waitSeconds whatever the exam's own wait.
    static qint64 ServerRetakeFrom(int waitMinutes, qint64 waitSeconds, qint64 now);

    // The user state with the exam's identifier (24 lower-case hexadecimal
    // digits) in its "exams" array, added once.
    static QJsonObject WithPassed(const QJsonObject& userState, const QByteArray& examId);
    // The server's user state, with every exam that the local one lists as
    // passed while its result report has not reached the server yet
    // (reportQueued of its 12-byte identifier): the server cannot know of
    // such a pass, and its state must not take it away.
    static QJsonObject WithUndelivered(const QJsonObject& fromServer, const QJsonObject& local,
                                       const std::function<bool(const QByteArray& examId)>& reportQueued);
};
