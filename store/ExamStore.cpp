/*
 * Keeps up to two metas rows for an exam, told apart by their key: the retake moment under key 0
 * and the attempt in progress under MetaKeys::Attempt. As (id, key) is the table's primary key,
 * each REPLACE overwrites the earlier row of its kind and leaves the other alone. KeepAttempt
 * packs an attempt through AttemptBuffer, and OpenAttempts unpacks it through ReadAttempt, so
 * those two must agree on the JSON names and the hex form. OpenAttempt searches what OpenAttempts
 * returns.
 */
#include "store/ExamStore.h"

#include "store/MetaKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QVariant>

namespace {
// The course and the answers of an attempt, as its row keeps them.
QByteArray AttemptBuffer(const ExamStore::Attempt& attempt)
{
    QJsonArray answers;
    for (int answer : attempt.answers)
        answers.append(answer);
    // JSON strings hold text and not raw bytes, so the identifiers go in as hex: 12 bytes become
    // 24 digits.
    const QJsonObject buffer{{QStringLiteral("lid"), QString::fromLatin1(attempt.lid.toHex())},
                             {QStringLiteral("cid"), QString::fromLatin1(attempt.cid.toHex())},
                             {QStringLiteral("answers"), answers}};
    return QJsonDocument(buffer).toJson(QJsonDocument::Compact);
}

// A buffer that is not a JSON object does not fail here: it gives an attempt with empty lid and
// cid and no answers, while the exam's identifier and the seconds come from the row's own columns.
ExamStore::Attempt ReadAttempt(const QByteArray& examId, qint64 secondsLeft, const QByteArray& buffer)
{
    const QJsonObject read = QJsonDocument::fromJson(buffer).object();
    ExamStore::Attempt attempt{QByteArray::fromHex(read.value(QStringLiteral("lid")).toString().toLatin1()),
                               QByteArray::fromHex(read.value(QStringLiteral("cid")).toString().toLatin1()),
                               examId,
                               {},
                               secondsLeft};
    // An entry that is not a number becomes -1, no option chosen, rather than being dropped, so
    // the answers after it keep their question's index.
    for (const QJsonValue answer : read.value(QStringLiteral("answers")).toArray())
        attempt.answers.append(answer.toInt(-1));
    return attempt;
}
}  // namespace

ExamStore::Retake ExamStore::RetakeFrom(const QByteArray& examId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT num, buf FROM metas WHERE id=? AND key=0"));
    query.addBindValue(examId);
    if (!query.exec() || !query.next())
        return {};
    // NULL has to be told from a stored 0, since toLongLong would turn both into 0; only NULL
    // becomes -1.
    const QVariant imposed = query.value(1);
    return {query.value(0).toLongLong(), imposed.isNull() ? -1 : imposed.toLongLong()};
}

bool ExamStore::SetRetakeFrom(const QByteArray& examId, qint64 from, qint64 imposedSeconds)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num, buf) VALUES (?, 0, ?, ?)"));
    query.addBindValue(examId);
    query.addBindValue(from);
    query.addBindValue(imposedSeconds);
    return query.exec();
}

QVector<ExamStore::Attempt> ExamStore::OpenAttempts()
{
    QVector<Attempt> attempts;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT id, num, buf FROM metas WHERE key=?"));
    query.addBindValue(MetaKeys::Attempt);
    if (!query.exec())
        return attempts;
    while (query.next())
        attempts.append(ReadAttempt(query.value(0).toByteArray(), query.value(1).toLongLong(), query.value(2).toByteArray()));
    return attempts;
}

std::optional<ExamStore::Attempt> ExamStore::OpenAttempt(const QByteArray& lid, const QByteArray& cid)
{
    // The course is known only from the JSON in buf, not from a column, so the attempts are
    // decoded and compared here instead of in SQL.
    for (const Attempt& attempt : OpenAttempts()) {
        if (attempt.lid == lid && attempt.cid == cid)
            return attempt;
    }
    return std::nullopt;
}

bool ExamStore::KeepAttempt(const Attempt& attempt)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num, buf) VALUES (?, ?, ?, ?)"));
    query.addBindValue(attempt.examId);
    query.addBindValue(MetaKeys::Attempt);
    query.addBindValue(attempt.secondsLeft);
    query.addBindValue(AttemptBuffer(attempt));
    return query.exec();
}

bool ExamStore::CloseAttempt(const QByteArray& examId)
{
    QSqlQuery query;
    // The key in the condition spares the exam's retake row, which shares the id.
    query.prepare(QStringLiteral("DELETE FROM metas WHERE id=? AND key=?"));
    query.addBindValue(examId);
    query.addBindValue(MetaKeys::Attempt);
    return query.exec();
}
