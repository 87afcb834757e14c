/*
 * Computes scores, retake waits and merged user states from its arguments alone. The caller
 * supplies the current time and the lookup of queued reports. Changed user states come back as new
 * objects.
 */
#include "exam/ExamRules.h"

#include "library/JsonRead.h"

#include <QJsonArray>

qint64 ExamRules::RoundedDivision(qint64 numerator, qint64 denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    const qint64 n = qAbs(numerator);
    const qint64 d = qAbs(denominator);
    // Half the divisor is added before truncating: 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2 gives
    // -3 through the sign.
    const qint64 rounded = (2 * n + d) / (2 * d);
    return negative ? -rounded : rounded;
}

int ExamRules::Percent(int correct, int count)
{
    if (count <= 0)
        return 0;
    return int(RoundedDivision(qint64(correct) * 100, count));
}

qint64 ExamRules::RetakeLeft(int waitMinutes, qint64 from, qint64 imposed, qint64 now)
{
    const qint64 wait = qint64(qMax(0, waitMinutes)) * 60;
    return qMin(wait + from - now, imposed < 0 ? wait : imposed);
}

qint64 ExamRules::ServerRetakeFrom(int waitMinutes, qint64 waitSeconds, qint64 now)
{
    // Solves RetakeLeft for its start: with a 10 minute wait and 900 seconds imposed this is now +
    // 300, and 600 + 300 gives 900 again.
    return now - (qint64(qMax(0, waitMinutes)) * 60 - waitSeconds);
}

QJsonObject ExamRules::WithPassed(const QJsonObject& userState, const QByteArray& examId)
{
    const QString id = JsonRead::IdHex(examId);
    QJsonArray exams = JsonRead::Array(userState.value(QStringLiteral("exams")));
    if (exams.contains(id))
        return userState;
    exams.append(id);
    QJsonObject changed = userState;
    changed.insert(QStringLiteral("exams"), exams);
    return changed;
}

QJsonObject ExamRules::WithUndelivered(const QJsonObject& fromServer, const QJsonObject& local,
                                       const std::function<bool(const QByteArray& examId)>& reportQueued)
{
    const QJsonArray known = JsonRead::Array(fromServer.value(QStringLiteral("exams")));
    QJsonObject merged = fromServer;
    for (const QJsonValue passed : JsonRead::Array(local.value(QStringLiteral("exams")))) {
        const QByteArray examId = JsonRead::Id(passed);
        // An identifier that does not parse is skipped, and the queue is asked only about exams
        // the server does not list.
        if (!examId.isEmpty() && !known.contains(passed) && reportQueued(examId))
            merged = WithPassed(merged, examId);
    }
    return merged;
}
