/*
 * Builds the exam page's texts, some as HTML blocks with inline styles, others as plain strings.
 * Features joins the entries that Feature wraps, WaitText rounds a wait to a single unit, and
 * Countdown and Clock split seconds without rounding. No state is kept between calls. Only the
 * exam's name is escaped, since the rest is fixed wording and numbers.
 */
#include "exam/ExamTexts.h"

#include "exam/ExamRules.h"
#include "library/ExamInfo.h"

#include <QStringList>

namespace {
// Icon glyphs of the program's own font.
constexpr char16_t IconClock = 0xE000;
constexpr char16_t IconPrerequisite = 0xE001;
constexpr char16_t IconMark = 0xE002;
constexpr char16_t IconRetake = 0xE003;
constexpr char16_t IconPassed = 0xE004;
constexpr char16_t RightToLeftMark = 0x200F;

QString Feature(const QString& style, char16_t icon, const QString& text)
{
    // The style continues an open declaration, so it must begin with a semicolon or be empty. The
    // text goes in as markup, unescaped.
    return QStringLiteral("<span style='white-space: nowrap") + style + QStringLiteral("'>") + QChar(icon)
        + QLatin1Char(' ') + text + QStringLiteral("</span>");
}
}  // namespace

QString ExamTexts::Title(const QString& name)
{
    return QStringLiteral("<div style='font-size: 18px; font-weight: bold; text-align: center'>")
        + name.toHtmlEscaped() + QStringLiteral("</div>");
}

QString ExamTexts::Features(const ExamInfo& exam, bool passed)
{
    QStringList entries;
    if (passed)
        entries << Feature(QStringLiteral("; color: #098;"), IconPassed, QStringLiteral("گذرانده شده"));
    if (exam.preq)
        entries << Feature(QStringLiteral("; color: #B05;"), IconPrerequisite, QStringLiteral("پیش نیاز مطالب بعدی"));
    // Zero in the mark, the minutes or the wait means the exam has no such feature, so no entry
    // appears.
    if (exam.mark != 0)
        entries << Feature(QString(), IconMark, QStringLiteral("حداقل درصد صحیح: %1").arg(exam.mark));
    if (exam.minutes != 0)
        entries << Feature(QString(), IconClock, QStringLiteral("مدت آزمون: %1 دقیقه").arg(exam.minutes));
    if (exam.wait != 0)
        entries << Feature(QString(), IconRetake, QStringLiteral("شرکت مجدد: %1").arg(WaitText(exam.wait)));
    if (entries.isEmpty())
        return QString();
    // The leading mark sets the line's direction before the first icon can. Without pre-wrap the
    // five spaces between entries would collapse into one.
    return QStringLiteral("<div style='white-space: pre-wrap; line-height: 1.3; text-align: center'>")
        + QChar(RightToLeftMark) + entries.join(QStringLiteral("     ")) + QStringLiteral("</div>");
}

QString ExamTexts::WaitText(int minutes)
{
    if (minutes <= 60)
        return QStringLiteral("%1 دقیقه").arg(minutes);
    // Halves round up: 90 minutes read as 2 hours, while 89 read as 1.
    if (minutes <= 1440)
        return QStringLiteral("%1 ساعت").arg(ExamRules::RoundedDivision(minutes, 60));
    return QStringLiteral("%1 روز").arg(ExamRules::RoundedDivision(minutes, 1440));
}

QString ExamTexts::Countdown(qint64 seconds)
{
    // A unit shows once the time reaches it, so a full minute reads "1:0", not "0".
    QString text;
    // Each test looks at the whole time, not at the unit's own share, so inner zeros stay: 86400
    // gives "1d/0:0:0".
    if (seconds >= 86400)
        text += QStringLiteral("%1d/").arg(seconds / 86400);
    if (seconds >= 3600)
        text += QStringLiteral("%1:").arg(seconds % 86400 / 3600);
    if (seconds >= 60)
        text += QStringLiteral("%1:").arg(seconds % 3600 / 60);
    return text + QString::number(seconds % 60);
}

QString ExamTexts::RetakeText(qint64 seconds)
{
    return QStringLiteral("› شرکت مجدد در آزمون پس از: %1").arg(Countdown(seconds));
}

QString ExamTexts::Clock(qint64 seconds)
{
    // Two digits are a minimum width, so 360000 seconds give "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ExamTexts::Result(int correct, int count, bool passed)
{
    // The verdict comes from the caller and only picks wording and colour; the counts are not
    // weighed here.
    if (passed)
        return QStringLiteral("<div style='color:#098'>› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب شد.</div>")
            .arg(correct)
            .arg(count);
    return QStringLiteral("<div style='color:#B05'>› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب نشد.</div>")
        .arg(correct)
        .arg(count);
}

QString ExamTexts::ConnectionError()
{
    return QStringLiteral("› ارتباط با سرور برقرار نشد.");
}

QString ExamTexts::TimeUp()
{
    return QStringLiteral("› زمان آزمون پایان یافت.");
}

QString ExamTexts::NoQuestions()
{
    return QStringLiteral("› این آزمون سوالی ندارد.");
}

QString ExamTexts::MissingPicture()
{
    return QStringLiteral("› تصویر این سوال هنوز در دسترس نیست.");
}
