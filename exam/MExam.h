#pragma once

#include "library/ExamInfo.h"
#include "library/WExam.h"
#include "store/ExamStore.h"

#include <QByteArray>
#include <QDir>
#include <QPointer>
#include <QScrollArea>
#include <QVector>
#include <functional>

class BLoad;
class QLabel;
class QTimer;
class WQuestion;

// The overlay in which an exam is taken: its heading and rules, "Start
// Exam" (asking the server first for an online exam), the optional
// countdown, the result, and the wait before a failed exam may be retaken,
// which is kept in the database and so outlasts the program.
//
// The overlay decides nothing about the course or the server itself; the
// main window connects its two signals:
//   Checking(examId, done) -> send the exam check for the open course and
//                             call done(network error, "x-wait") once;
//   Done(exam, record)     -> queue record as an exam report and, when the
//                             exam is now passed, add it to the passed exams.
// While an exam runs its row's running flag is set, which is what makes the
// main window refuse to leave it. A running attempt is kept in the database
// as it goes (its answers as they are chosen, the time left every few
// seconds), so that an attempt cut short by the end of the program can be
// resumed; ending it forgets it.
class MExam : public QScrollArea {
    Q_OBJECT

public:
    using CheckReply = std::function<void(int error, int wait)>;

    explicit MExam(QWidget* parent = nullptr);

    // Shows an exam: the same exam again only clears the chosen options;
    // another one gets a new page.
    void Show(WExam* exam);
    // The folder in which question pictures are looked up (the course's
    // picture folder).
    void Folder(const QDir& folder);
    // The library entry and course of the exams shown next, kept with a
    // running attempt.
    void Course(const QByteArray& lid, const QByteArray& cid);
    // Shows the exam of an attempt that was cut short (ExamStore::OpenAttempt)
    // running at once, without a start check, with the attempt's answers
    // chosen and its time left. Ending it reports it like any attempt. Another
    // exam than the attempt's is only shown.
    void Resume(WExam* exam, const ExamStore::Attempt& attempt);

    // Pictures of the course have arrived: a page that no attempt runs on
    // shows those of its questions that were missing (one that runs keeps
    // its layout under the learner's hand until the attempt ends).
    void PicturesArrived();
    // Shows a notice under the result of the attempt that just ended; false
    // (and the notice not taken) when the page shows no result.
    bool Beside(QWidget* notice);

    // Both timers tick once a second of exam time; tests may make a tick
    // shorter than a second without changing any count.
    void SetInterval(int milliseconds);
    // Seconds since 1970-01-01 UTC; the system clock unless set.
    void SetClock(std::function<qint64()> now);

    WExam* Exam() const { return exam; }
    const QVector<WQuestion*>& Questions() const { return questions; }
    QWidget* Page() const { return page; }
    QWidget* QuestionsBlock() const { return block; }
    QLabel* FeatureLabel() const { return features; }
    BLoad* StartButton() const { return start; }
    BLoad* EndButton() const { return end; }
    QLabel* TimerLabel() const { return timer; }
    QLabel* ConnectionLabel() const { return connection; }
    QLabel* TimeUpLabel() const { return timeUp; }
    QLabel* ResultLabel() const { return result; }
    QLabel* RetakeLabel() const { return retake; }
    QLabel* EmptyLabel() const { return empty; }
    // The notice shown under the result; none.
    QWidget* Notice() const { return notice; }

signals:
    // An online exam asks whether it may start now. done takes the reply's
    // network error number (0 on success) and the server's wait in seconds;
    // an answer that comes after another exam was shown is ignored.
    void Checking(const QByteArray& examId, MExam::CheckReply done);
    // An attempt to report, with its result record; the exam's passed flag
    // already holds the outcome.
    void Done(WExam* exam, const QByteArray& record);
    // An attempt starts (true) or has ended (false), also when its page is
    // discarded while it runs.
    void Running(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Discard();
    void Build();
    QWidget* Head();
    QLabel* Status(const QString& name, const QString& text);
    void ClearChoices();
    void RetakeCheck();
    void StartClicked();
    void Checked(int error, int wait);
    void StartExam();
    void Tick();
    void EndExam();
    void KeepAttempt();
    void Retake(qint64 seconds);
    bool RetakeTick();
    qint64 Now() const;
    void Pace(QTimer* timer) const;

    QDir folder;
    QByteArray lid;
    QByteArray cid;
    int interval = 1000;
    std::function<qint64()> clock;
    QLabel* timer;

    // The exam shown and a copy of what the page needs of it, so that the
    // page stays sound even when the content screen drops the row.
    QPointer<WExam> exam;
    QByteArray examId;
    ExamInfo info;

    // The page of the exam shown; everything below is rebuilt with it.
    QWidget* page = nullptr;
    QWidget* block = nullptr;
    QLabel* features = nullptr;
    QVector<WQuestion*> questions;
    BLoad* end = nullptr;
    BLoad* start = nullptr;
    QLabel* connection = nullptr;
    QLabel* timeUp = nullptr;
    QLabel* result = nullptr;
    QLabel* retake = nullptr;
    QLabel* empty = nullptr;
    QPointer<QWidget> notice;
    QTimer* countdown = nullptr;
    QTimer* retakeTimer = nullptr;
    qint64 counter = 0;
    qint64 retakeLeft = 0;
    // Counts the times the page was shown: an answer to the start check
    // that comes after the page was left and shown again is not for it.
    quint64 shows = 0;
};
