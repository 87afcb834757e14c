/*
 * Packs an attempt into bytes: a 13-byte head, then 13 bytes per answer in the order given, so two
 * answers make 39 bytes.
 */
#include "exam/ExamRecord.h"

namespace {
constexpr int IdBytes = 12;

QByteArray FixedId(const QByteArray& id)
{
    return id.size() == IdBytes ? id : QByteArray(IdBytes, '\0');
}

char Byte(int value)
{
    // Clamped first, as the cast alone would turn 256 into 0.
    return char(quint8(qBound(0, value, 255)));
}
}  // namespace

QByteArray ExamRecord::Build(const QByteArray& examId, int correct, const QVector<Answer>& answers)
{
    QByteArray record = FixedId(examId);
    record.append(Byte(correct));
    for (const Answer& answer : answers) {
        record.append(FixedId(answer.question));
        record.append(Byte(answer.option));
    }
    return record;
}
