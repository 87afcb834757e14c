/*
 * Builds the texts and rich-text wrappers of course rows. Labels get their direction from a
 * leading mark, HTML from a surrounding block.
 */
#include "library/RowText.h"

#include "app/config/Config.h"
#include "app/look/Elision.h"
#include "app/look/Theme.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {
constexpr ushort LeftToRightMark = 0x200E;
constexpr ushort RightToLeftMark = 0x200F;

bool IsBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}
}  // namespace

QChar RowText::Mark(bool leftToRight)
{
    return QChar(leftToRight ? LeftToRightMark : RightToLeftMark);
}

bool RowText::LeftToRight()
{
    // The configuration is read only after Exists has confirmed it.
    return Config::Exists() && Config::Get().leftToRight;
}

QChar RowText::Mark()
{
    return Mark(LeftToRight());
}

QString RowText::Duration(qint64 seconds)
{
    if (seconds <= 0)
        return QString();
    const QString full = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600)
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // 330 seconds make "0:05:30", which loses "0:0"; 2700 make "0:45:00", which loses only "0:".
    // From one hour on the text does not start with 0 and stays whole.
    static const QRegularExpression leadingZero(QStringLiteral("^0:0?"));
    return QString(full).remove(leadingZero);
}

bool RowText::HasText(const QString& html)
{
    if (IsBlank(html))
        return false;
    // Most descriptions are plain text; only markup needs the HTML parser.
    if (!html.contains(QLatin1Char('<')) && !html.contains(QLatin1Char('&')))
        return true;
    // Markup can be long and still show nothing: "<p>&nbsp;</p>" leaves only white space and
    // counts as no text.
    return !IsBlank(QTextDocumentFragment::fromHtml(html).toPlainText());
}

QString RowText::Block(const QString& html, bool leftToRight)
{
    // The direction is filled in before the HTML is appended, so a "%1" inside a description is
    // left alone.
    return QStringLiteral("<div dir='%1' style='line-height: 1.1;'>").arg(leftToRight ? "ltr" : "rtl") + html
         + QStringLiteral("</div>");
}

QString RowText::Description(const QString& html, bool leftToRight)
{
    return QStringLiteral("<style>a {color: ") + QLatin1String(Theme::ColorLink) + QStringLiteral("}</style>")
         + Block(html, leftToRight);
}

QString RowText::Count(int done, int total)
{
    if (total <= 0)
        return QString();
    return Mark() + QCoreApplication::translate("RowText", "%1 of %2").arg(done).arg(total);
}

QString RowText::Title(int number, const QString& name)
{
    // The number is elided together with the name, but the mark is added afterwards and so stays
    // the first character.
    return Mark() + Elision::Elide(QString::number(number) + QStringLiteral(". ") + name);
}
