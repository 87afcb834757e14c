#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>
#include <optional>

// What the exam flow keeps of an exam between runs: the moment (seconds since
// 1970-01-01 UTC) from which its retake wait is counted with the wait imposed
// then (seconds), in the metas row of the exam's identifier with key 0; and
// the attempt in progress, kept as it goes so that it outlasts a crash, in
// the metas row of its exam's identifier (MetaKeys::Attempt; seconds left in
// num, the course and the answers in buf). An attempt is kept until it ends
// or goes on: one whose course cannot be opened waits for that course, so
// attempts of several courses may be kept at once, one per exam.
class ExamStore {
public:
    struct Attempt {
        QByteArray lid;          // the library entry and course of the exam, 12 bytes each
        QByteArray cid;
        QByteArray examId;       // 12 bytes
        QVector<int> answers;    // the chosen option of each question in order, -1 for none
        qint64 secondsLeft = 0;  // of a timed exam; 0 for one without a time limit
    };

    struct Retake {
        qint64 from = 0;      // 0 when no moment is stored (or it cannot be read)
        qint64 imposed = -1;  // -1 when no wait was stored with the moment
    };

    static Retake RetakeFrom(const QByteArray& examId);
    // false when the row could not be written.
    static bool SetRetakeFrom(const QByteArray& examId, qint64 from, qint64 imposedSeconds);

    // The attempts left open by a program that ended while they ran; none
    // when there is none (or they cannot be read).
    static QVector<Attempt> OpenAttempts();
    // The one kept for a course; none when it has none.
    static std::optional<Attempt> OpenAttempt(const QByteArray& lid, const QByteArray& cid);
    // Keeps the attempt as it is now, in place of what was kept of it before.
    static bool KeepAttempt(const Attempt& attempt);
    // Forgets the attempt kept of an exam.
    static bool CloseAttempt(const QByteArray& examId);
};
