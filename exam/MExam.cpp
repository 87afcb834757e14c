#include "exam/MExam.h"

#include "exam/BLoad.h"
#include "exam/ExamRecord.h"
#include "exam/ExamRules.h"
#include "exam/ExamTexts.h"
#include "exam/WQuestion.h"
#include "library/JsonRead.h"
#include "library/WExam.h"
#include "store/ExamStore.h"
#include "store/Transaction.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMetaMethod>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char* const PageStyle =
    "QLabel {color: #333; font-size: 15px;}"
    "QRadioButton {color: #555; font-size: 13px;}"
    "QRadioButton::indicator::unchecked {border: 2px solid #AAA}"
    "QRadioButton::indicator::checked {border: 2px solid #AAA}"
    "QGroupBox {border: 0}"
    "BLoad {background: #409; border-radius: 5px}"
    "BLoad QLabel {color: #FFF; font-weight: bold}"
    "#question {border-top: 1px dotted #666}"
    "#image {border: 1px solid #999}"
    "#feature {color: #555; font-weight: bold; padding-top: 10px; font-size: 14px;}"
    "#result {font-size: 14px; font-weight: bold}"
    "#error {color: #B05; font-size: 14px; font-weight: bold}"
    "#head {background: #EEE; border-radius: 3px}";

// Shown over the questions after a pass: every right option in green.
const char* const AnswersStyle = "#answer {color: #098}";

// The timer label floats this far above the overlay's foot (and is 34 high),
// as the player area's sidebar button does at the other corner: the page
// ends above the strip they float in, so they never cover a question.
constexpr int TimerLift = 48;
constexpr int FootStrip = TimerLift + 14;

// The error number handed on when nobody answers the exam check.
constexpr int NoCheck = -1;

// A running attempt's time left is kept every this many seconds; a crash
// gives back at most that much time.
constexpr int KeepEvery = 5;
}  // namespace

MExam::MExam(QWidget* parent)
    : QScrollArea(parent), clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    setStyleSheet(QStringLiteral("QScrollArea {background: #FFF}QScrollBar::handle {background: #61D}"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setViewportMargins(0, 0, 0, FootStrip);
    // The exam page reads in Persian whatever the interface language.
    setLayoutDirection(Qt::RightToLeft);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);

    timer = new QLabel(QStringLiteral("00:00:00"), this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setStyleSheet(QStringLiteral(
        "background: rgba(0,0,0,0.4); color: #FFF; font-size: 15px; font-weight: bold; border-radius: 3px"));
    timer->setFixedHeight(34);
    timer->setContentsMargins(15, 0, 15, 0);
    timer->hide();
}

void MExam::Folder(const QDir& path)
{
    folder = path;
}

void MExam::Course(const QByteArray& library, const QByteArray& course)
{
    lid = library;
    cid = course;
}

void MExam::SetInterval(int milliseconds)
{
    interval = milliseconds;
    if (page)
        for (QTimer* each : {countdown, retakeTimer})
            Pace(each);
}

void MExam::Pace(QTimer* each) const
{
    // A coarse timer only keeps whole seconds, which a shortened tick would lose.
    each->setTimerType(interval >= 1000 ? Qt::VeryCoarseTimer : Qt::PreciseTimer);
    each->setInterval(interval);
}

void MExam::SetClock(std::function<qint64()> now)
{
    clock = std::move(now);
}

qint64 MExam::Now() const
{
    return clock();
}

void MExam::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    timer->move(18, height() - TimerLift);
}

void MExam::Show(WExam* shown)
{
    ++shows;
    if (shown && shown == exam) {
        ClearChoices();
        // A start check still out was for the visit that was left.
        if (start)
            start->SetBusy(false);
        show();
        return;
    }
    timer->hide();
    Discard();
    exam = shown;
    examId = shown ? shown->Row().id : QByteArray();
    info = shown ? shown->Row().exam : ExamInfo();
    Build();
    show();
    if (info.count == 0)
        empty->show();
    else
        RetakeCheck();
}

void MExam::Discard()
{
    if (!page)
        return;
    // The old page's timers must not reach the new page before it is gone.
    countdown->stop();
    retakeTimer->stop();
    if (exam && exam->Running()) {
        exam->SetRunning(false);
        // Abandoned without a result: nothing is left to resume.
        ExamStore::CloseAttempt(examId);
        emit Running(false);
    }
    takeWidget();
    page->deleteLater();
    page = nullptr;
    questions.clear();
}

void MExam::Build()
{
    page = new QWidget;
    page->setStyleSheet(QString::fromLatin1(PageStyle));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);
    layout->addWidget(Head());

    block = new QWidget(page);
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    for (int i = 0; i < info.count; ++i) {
        auto* question = new WQuestion(i + 1, JsonRead::Object(info.questions.at(i)), folder, block);
        // Only the questions after the first get the dotted border above them.
        if (i == 0)
            question->setObjectName(QString());
        connect(question->Group(), &QButtonGroup::idToggled, this, [this](int, bool chosen) {
            if (chosen && exam && exam->Running())
                KeepAttempt();
        });
        questions.append(question);
        blockLayout->addWidget(question);
    }
    block->hide();
    layout->addWidget(block);

    end = new BLoad(tr("End Exam"), page);
    end->hide();
    layout->addWidget(end);
    start = new BLoad(tr("Start Exam"), page);
    start->hide();
    layout->addWidget(start);
    layout->addSpacing(5);

    connection = Status(QStringLiteral("error"), ExamTexts::ConnectionError());
    timeUp = Status(QStringLiteral("error"), ExamTexts::TimeUp());
    result = Status(QStringLiteral("result"), QString());
    retake = Status(QStringLiteral("error"), QString());
    empty = Status(QStringLiteral("result"), ExamTexts::NoQuestions());
    for (QLabel* label : {connection, timeUp, result, retake, empty})
        layout->addWidget(label);
    notice = nullptr;
    layout->addStretch(1);
    setWidget(page);

    countdown = new QTimer(page);
    retakeTimer = new QTimer(page);
    for (QTimer* each : {countdown, retakeTimer})
        Pace(each);
    connect(countdown, &QTimer::timeout, this, &MExam::Tick);
    connect(retakeTimer, &QTimer::timeout, this, [this] { RetakeTick(); });
    connect(end, &BLoad::Clicked, this, &MExam::EndExam);
    connect(start, &BLoad::Clicked, this, &MExam::StartClicked);
}

QWidget* MExam::Head()
{
    auto* head = new QFrame(page);
    head->setObjectName(QStringLiteral("head"));
    auto* layout = new QVBoxLayout(head);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    auto* title = new QLabel(ExamTexts::Title(exam ? exam->Row().title : QString()), head);
    title->setWordWrap(true);
    layout->addWidget(title);
    const QString list = ExamTexts::Features(info, exam && exam->Passed());
    features = nullptr;
    if (!list.isEmpty()) {
        features = new QLabel(list, head);
        features->setObjectName(QStringLiteral("feature"));
        features->setWordWrap(true);
        layout->addWidget(features);
    }
    return head;
}

QLabel* MExam::Status(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void MExam::ClearChoices()
{
    for (WQuestion* question : qAsConst(questions))
        question->Clear();
}

void MExam::RetakeCheck()
{
    const ExamStore::Retake stored = ExamStore::RetakeFrom(examId);
    const qint64 left = ExamRules::RetakeLeft(info.wait, stored.from, stored.imposed, Now());
    if (left < 1)
        start->show();
    else
        Retake(left);
}

void MExam::StartClicked()
{
    if (!exam)
        return;
    if (exam->Passed() || !info.online) {
        StartExam();
        return;
    }
    start->SetBusy(true);
    connection->hide();
    if (!isSignalConnected(QMetaMethod::fromSignal(&MExam::Checking))) {
        Checked(NoCheck, 0);
        return;
    }
    const QPointer<MExam> self(this);
    const QPointer<QWidget> asked(page);
    const quint64 visit = shows;
    emit Checking(examId, [self, asked, visit](int error, int wait) {
        if (self && asked && self->page == asked && self->shows == visit)
            self->Checked(error, wait);
    });
}

void MExam::Checked(int error, int wait)
{
    start->SetBusy(false);
    if (error != 0) {
        connection->show();
        return;
    }
    if (wait <= 0) {
        StartExam();
        return;
    }
    ExamStore::SetRetakeFrom(examId, ExamRules::ServerRetakeFrom(info.wait, wait, Now()), wait);
    Retake(wait);
}

void MExam::StartExam()
{
    if (!exam)
        return;
    ClearChoices();
    exam->SetRunning(true);
    emit Running(true);
    // A retake must not show the right answers of the last pass.
    block->setStyleSheet(QString());
    for (WQuestion* question : qAsConst(questions))
        question->Lock(false);
    block->show();
    result->hide();
    timeUp->hide();
    end->show();
    start->hide();
    counter = qint64(qMax(0, info.minutes)) * 60;
    if (info.minutes > 0) {
        timer->setText(ExamTexts::Clock(counter));
        timer->adjustSize();
        timer->show();
        timer->raise();
        countdown->start();
    }
    // In place of what a crash may have left of this exam's attempt; one of
    // another course waits for its own course.
    KeepAttempt();
}

void MExam::Resume(WExam* shown, const ExamStore::Attempt& attempt)
{
    Show(shown);
    if (!exam || exam->Row().id != attempt.examId || info.count == 0)
        return;
    Course(attempt.lid, attempt.cid);
    retakeTimer->stop();
    retake->hide();
    StartExam();
    for (int i = 0; i < qMin(questions.size(), attempt.answers.size()); ++i)
        questions[i]->Choose(attempt.answers[i]);
    if (info.minutes > 0) {
        counter = qBound<qint64>(0, attempt.secondsLeft, counter);
        timer->setText(ExamTexts::Clock(counter));
    }
    KeepAttempt();
}

// A write that fails only costs the attempt its survival of a crash; the
// exam itself goes on.
void MExam::KeepAttempt()
{
    QVector<int> answers;
    for (const WQuestion* question : qAsConst(questions))
        answers.append(question->Chosen());
    ExamStore::KeepAttempt({lid, cid, examId, answers, info.minutes > 0 ? counter : 0});
}

void MExam::Tick()
{
    timer->setText(ExamTexts::Clock(counter));
    if (--counter == -1) {
        timeUp->show();
        EndExam();
    } else if (counter % KeepEvery == 0) {
        KeepAttempt();
    }
}

void MExam::EndExam()
{
    if (exam)
        exam->SetRunning(false);
    // The kept attempt goes and the report is queued in one transaction:
    // after a crash there is either the attempt to resume or its report,
    // never both and never neither.
    Transaction ending;
    ExamStore::CloseAttempt(examId);
    countdown->stop();
    timer->hide();
    block->hide();
    end->hide();
    result->show();

    int correct = 0;
    QVector<ExamRecord::Answer> answers;
    for (const WQuestion* question : qAsConst(questions)) {
        const int chosen = question->Chosen();
        if (chosen < 0)
            continue;
        correct += chosen == 0;
        answers.append({question->Id(), chosen});
    }
    const bool passed = ExamRules::Passed(ExamRules::Percent(correct, info.count), info.mark);
    const bool passedBefore = exam && exam->Passed();
    result->setText(ExamTexts::Result(correct, info.count, passed));
    if (!passed) {
        if (!passedBefore && info.wait > 0) {
            const qint64 wait = qint64(info.wait) * 60;
            ExamStore::SetRetakeFrom(examId, Now(), wait);
            Retake(wait);
        } else {
            start->show();
        }
    } else {
        // Pictures that arrived while the attempt ran join the answers shown.
        for (WQuestion* question : qAsConst(questions))
            question->ReloadPicture();
        block->setStyleSheet(QString::fromLatin1(AnswersStyle));
        // The answers stay in view, but the attempt is over.
        for (WQuestion* question : qAsConst(questions))
            question->Lock(true);
        block->show();
    }

    if (exam && ExamRules::Reported(passedBefore, passed, info.online)) {
        exam->SetPassed(passed);
        emit Done(exam, ExamRecord::Build(examId, correct, answers));
    }
    ending.Commit();
    emit Running(false);
}

void MExam::Retake(qint64 seconds)
{
    start->hide();
    retake->show();
    retakeLeft = seconds;
    if (!RetakeTick())
        retakeTimer->start();
}

bool MExam::RetakeTick()
{
    retake->setText(ExamTexts::RetakeText(retakeLeft));
    if (retakeLeft-- > 1)
        return false;
    retakeTimer->stop();
    result->hide();
    timeUp->hide();
    retake->hide();
    start->show();
    return true;
}

void MExam::PicturesArrived()
{
    if (!page || (exam && exam->Running()))
        return;
    for (WQuestion* question : qAsConst(questions))
        question->ReloadPicture();
}

bool MExam::Beside(QWidget* shown)
{
    if (!page || result->isHidden())
        return false;
    delete notice;
    notice = shown;
    shown->setParent(page);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->insertWidget(layout->indexOf(result) + 1, shown);
    shown->show();
    return true;
}
