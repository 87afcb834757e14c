#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QtGlobal>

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
    static qint64 RetakeLeft(int waitMinutes, qint64 from, qint64 now);
    // The moment to store when the server still imposes waitSeconds, so that
    // RetakeLeft gives exactly waitSeconds whatever the exam's own wait.
    static qint64 ServerRetakeFrom(int waitMinutes, qint64 waitSeconds, qint64 now);

    // The user state with the exam's identifier (24 lower-case hexadecimal
    // digits) in its "exams" array, added once.
    static QJsonObject WithPassed(const QJsonObject& userState, const QByteArray& examId);
};
