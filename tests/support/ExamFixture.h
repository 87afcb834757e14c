#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>

class WExam;

// Exam items of a course as the course server sends them, and their rows as
// the content screen builds them, for the exam tests.
class ExamFixture {
public:
    struct Settings {
        QString name = QStringLiteral("آزمون فصل اول");
        int questions = 3;
        int options = 4;
        int mark = 0;
        int minutes = 0;
        int wait = 0;
        bool preq = false;
        bool online = false;
        QString picture;  // "img" of the first question, when set
    };

    // Identifiers: exam n is "e0…0n", question n of any exam "90…0n".
    static QByteArray ExamId(int n);
    static QByteArray QuestionId(int n);
    // An "exm" item; question n reads "Question n" with the options "Option n.k".
    static QJsonObject Item(const QByteArray& id, const Settings& settings);
    // The row the content screen builds for that item.
    static std::unique_ptr<WExam> Row(const QJsonObject& item, bool passed = false);
};
