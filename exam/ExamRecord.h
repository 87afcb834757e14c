#pragma once

#include <QByteArray>
#include <QVector>

// The result of an exam attempt as the server receives it: the exam's
// 12-byte identifier, the number of right answers in one byte, then for each
// answered question its 12-byte identifier and the index of the chosen
// option (0 is the right one) in one byte.
class ExamRecord {
public:
    struct Answer {
        QByteArray question;  // 12 bytes
        int option = 0;       // index in the question's "opts"
    };

    // An identifier that is not 12 bytes is written as 12 zero bytes and a
    // count above 255 as 255, so the record always keeps its layout.
    static QByteArray Build(const QByteArray& examId, int correct, const QVector<Answer>& answers);
};
