#pragma once

#include <QString>
#include <QtGlobal>

struct ExamInfo;

// The exam page's own texts. The page always reads in Persian, whatever the
// interface language, so these are fixed and never translated.
class ExamTexts {
public:
    // The exam's name is shown as it is written, never read as markup.
    static QString Title(const QString& name);
    // The head block's list of the exam's features; empty when it has none.
    static QString Features(const ExamInfo& exam, bool passed);
    // A waiting time in minutes as the feature list names it: minutes up to
    // an hour, then whole hours up to a day, then whole days.
    static QString WaitText(int minutes);

    // Seconds left as days, hours, minutes and seconds without leading zeros
    // and without leading empty units: 3725 -> "1:2:5", 90061 -> "1d/1:1:1".
    static QString Countdown(qint64 seconds);
    static QString RetakeText(qint64 seconds);
    // The exam clock: "hh:mm:ss" (hours go on past 23).
    static QString Clock(qint64 seconds);

    static QString Result(int correct, int count, bool passed);
    static QString ConnectionError();
    static QString TimeUp();
    static QString NoQuestions();
    // In place of a question's picture that is not on the disk (yet) or
    // cannot be read.
    static QString MissingPicture();
};
