/*
 * Builds exam items as JSON and turns them into rows by way of the course parser. Item writes the
 * settings into one "exm" object, with identifiers made by Numbered, and Row wraps such an object
 * in a one-item course for CourseContent::Parse.
 */
#include "support/ExamFixture.h"

#include "library/CourseContent.h"
#include "library/JsonRead.h"
#include "library/WExam.h"

#include <QDir>
#include <QJsonArray>

namespace {
// Twelve bytes: the kind first, zeros, then n in the last two with the high byte first. For '\xe0'
// and n = 258 the last two are 01 02; above 65535 numbers repeat.
QByteArray Numbered(char first, int n)
{
    QByteArray id(12, '\0');
    id[0] = first;
    id[10] = char(n >> 8);
    id[11] = char(n);
    return id;
}
}  // namespace

QByteArray ExamFixture::ExamId(int n)
{
    return Numbered('\xe0', n);
}

QByteArray ExamFixture::QuestionId(int n)
{
    return Numbered('\x90', n);
}

QJsonObject ExamFixture::Item(const QByteArray& id, const Settings& settings)
{
    QJsonArray questions;
    for (int n = 1; n <= settings.questions; ++n) {
        QJsonArray options;
        for (int k = 0; k < settings.options; ++k)
            options.append(QStringLiteral("Option %1.%2").arg(n).arg(k));
        QJsonObject question{{"_id", JsonRead::IdHex(QuestionId(n))},
                             {"desc", QStringLiteral("Question %1").arg(n)},
                             {"opts", options}};
        // At most the first question carries a picture, so the others show the layout without one.
        if (n == 1 && !settings.picture.isEmpty())
            question.insert(QStringLiteral("img"), settings.picture);
        questions.append(question);
    }
    const QJsonObject exam{{"mark", settings.mark},
                           {"time", settings.minutes},
                           {"wait", settings.wait},
                           {"preq", settings.preq ? 1 : 0},
                           {"online", settings.online ? 1 : 0}};
    return {{"_id", JsonRead::IdHex(id)}, {"type", "exm"}, {"stat", 1},
            {"name", settings.name},      {"exam", exam},  {"items", questions}};
}

std::unique_ptr<WExam> ExamFixture::Row(const QJsonObject& item, bool passed)
{
    QJsonObject userState;
    // A passed exam is one whose own "_id" stands in the user state's "exams" list.
    if (passed)
        userState.insert(QStringLiteral("exams"), QJsonArray{item.value(QStringLiteral("_id"))});
    const CourseContent content = CourseContent::Parse(QDir(QStringLiteral("course")), QJsonArray{item}, userState);
    return std::make_unique<WExam>(content.rows.value(0));
}
