/*
 * Turns an error's kind, code and text into an ErrorView by looking the kind up in a constant
 * table. DescribeError finds the row, fills the placeholders of its message and lets the row's
 * style decide on help caption, anchor and foot. Kinds without a row fall back to the text they
 * came with. It touches no widget and keeps no state, so the overlay and the notice both draw on
 * it.
 */
#include "errors/ErrorKinds.h"

#include <QCoreApplication>

namespace {
// What the message's %1 (and %2) are filled with.
enum class Args { None, Code, Space, Play };

// Rows of style Help need both helpKey and anchor, since DescribeError reads them without a check;
// the other styles leave them null.
struct KindRow {
    int kind;
    const char* key;
    ErrorView::Style style;
    const char* helpKey;
    const char* anchor;  // "%1" is filled with the code
    int buttons;
    Args args;
};

using S = ErrorView::Style;
constexpr int R = ErrorView::Retry;
constexpr int D = ErrorView::Redownload;

// The macro only marks the strings for translation; Tr translates them at each call, so the
// language in use then applies. "Err Help" is marked once, in the row of kind 4, and the later
// rows reuse it.
const KindRow rows[] = {
    {1, QT_TRANSLATE_NOOP("MError", "App UpNew."), S::Update, nullptr, nullptr, 0, Args::None},
    {3, QT_TRANSLATE_NOOP("MError", "App Net %1."), S::Help, QT_TRANSLATE_NOOP("MError", "Net Help"), "errors#net%1", 0, Args::Code},
    {4, QT_TRANSLATE_NOOP("MError", "App Aduio %1."), S::Help, QT_TRANSLATE_NOOP("MError", "Err Help"), "settings#aud-err", 0, Args::Code},
    {5, QT_TRANSLATE_NOOP("MError", "App Exam."), S::Message, nullptr, nullptr, ErrorView::GoToExam, Args::None},
    {11, QT_TRANSLATE_NOOP("MError", "File Open %1."), S::Help, "Err Help", "errors#fopen", R, Args::Code},
    {12, QT_TRANSLATE_NOOP("MError", "File Read %1."), S::Help, "Err Help", "errors#fread", R, Args::Code},
    {13, QT_TRANSLATE_NOOP("MError", "File Write %1."), S::Help, "Err Help", "errors#fwrite", R, Args::Code},
    {14, QT_TRANSLATE_NOOP("MError", "File Space %1 < %2."), S::Help, "Err Help", "errors#fspace", R, Args::Space},
    {15, QT_TRANSLATE_NOOP("MError", "File Parse."), S::Help, "Err Help", "errors#fparse", R | D, Args::None},
    {550, QT_TRANSLATE_NOOP("MError", "App UpReq."), S::Update, nullptr, nullptr, 0, Args::None},
    {580, QT_TRANSLATE_NOOP("MError", "DL Unknown."), S::Message, nullptr, nullptr, 0, Args::None},
    {581, QT_TRANSLATE_NOOP("MError", "DL UpReq."), S::Update, nullptr, nullptr, 0, Args::None},
    {582, QT_TRANSLATE_NOOP("MError", "DL Incomplete."), S::Message, nullptr, nullptr, 0, Args::None},
    {583, QT_TRANSLATE_NOOP("MError", "DL Expired."), S::Message, nullptr, nullptr, ErrorView::Support, Args::None},
    {584, QT_TRANSLATE_NOOP("MError", "DL Limited."), S::Message, nullptr, nullptr, ErrorView::Support, Args::None},
};

// Stands for every kind from 600 up; the message takes the kind passed in, not the one stored
// here.
const KindRow playRow{600, QT_TRANSLATE_NOOP("MError", "App Play %1."), S::Message, nullptr, nullptr, R | D, Args::Play};

// The context must be the one the table's strings are marked with, or no translation is found.
QString Tr(const char* key)
{
    return QCoreApplication::translate("MError", key);
}

// Null means an unknown kind: 2 and 599 find nothing, while 600 and 612 both get playRow.
const KindRow* FindRow(int kind)
{
    for (const KindRow& row : rows)
        if (row.kind == kind)
            return &row;
    return kind >= 600 ? &playRow : nullptr;
}

QString FillMessage(const KindRow& row, int kind, int code, const QString& text)
{
    const QString message = Tr(row.key);
    switch (row.args) {
    case Args::None:
        return message;
    case Args::Code:
        return message.arg(code);
    case Args::Space:
        // Both values go in with one call, so a "%2" inside text is not taken for a placeholder.
        // Text "20" and code 50 give "File Space 20 < 50."
        return message.arg(text, QString::number(code));
    case Args::Play:
        // The code is negated: kind 602 with code -5 reads "602-5".
        return message.arg(QStringLiteral("%1-%2").arg(kind).arg(-code));
    }
    return message;
}
}  // namespace

ErrorView DescribeError(int kind, int code, const QString& text)
{
    ErrorView view;
    if (kind == 0)
        return view;
    view.amber = kind == 1;

    const KindRow* row = FindRow(kind);
    if (!row) {
        view.style = S::Message;
        // The text passed in wins; without one, kind 2 and code 7 give "Unknown Error 2-7."
        view.message = !text.isEmpty()
            ? text
            : QCoreApplication::translate("MError", "Unknown Error %1-%2.").arg(kind).arg(code);
        return view;
    }

    view.style = row->style;
    view.message = FillMessage(*row, kind, code, text);
    view.buttons = row->buttons;
    switch (row->style) {
    case S::Help:
        // The help button sits in the foot, so the foot's bit joins the row's own: kind 15 ends
        // with 4 + 8 + 1 = 13.
        view.buttons |= ErrorView::Foot;
        view.helpText = Tr(row->helpKey);
        view.anchor = QString::fromLatin1(row->anchor);
        // Only some anchors carry the code: kind 3 with code 7 gives "errors#net7". QString::arg
        // warns when there is no placeholder to fill.
        if (view.anchor.contains(QLatin1String("%1")))
            view.anchor = view.anchor.arg(code);
        break;
    case S::Update:
        view.buttons = ErrorView::Foot;
        view.helpText = QCoreApplication::translate("MError", "App DL");
        view.anchor = QStringLiteral("../#p%1").arg(1);
        break;
    default:
        break;
    }
    return view;
}
