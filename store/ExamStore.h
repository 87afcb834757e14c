#pragma once

#include <QByteArray>
#include <QtGlobal>

// What the exam flow keeps of an exam between runs: the moment (seconds since
// 1970-01-01 UTC) from which its retake wait is counted, in the metas row of
// the exam's identifier with key 0.
class ExamStore {
public:
    // 0 when no moment is stored (or it cannot be read).
    static qint64 RetakeFrom(const QByteArray& examId);
    // false when the row could not be written.
    static bool SetRetakeFrom(const QByteArray& examId, qint64 seconds);
};
