#include "controls/SeekTip.h"

#include "controls/TimeText.h"

#include <QtGlobal>

namespace {
const QString separator = QStringLiteral("  ·  ");
const QChar leftToRightMark(0x200E);
const QChar rightToLeftMark(0x200F);
}  // namespace

QString SeekTip::Text(int second, const QString& pattern, const QVector<Chapter>& chapters, int chapter)
{
    const QString time = TimeText::Format(second, pattern);
    if (chapter < 0 || chapter >= chapters.size() || chapters[chapter].name.isEmpty())
        return time;
    const QString& name = chapters[chapter].name;
    // Each part is marked with its own direction, so that the time keeps its
    // digits in order beside a name in either script.
    if (name.isRightToLeft())
        return rightToLeftMark + name + rightToLeftMark + separator + leftToRightMark + time;
    return leftToRightMark + time + separator + name;
}

int SeekTip::Left(int x, int labelWidth, int width)
{
    return qMax(0, qMin(x - labelWidth / 2, width - labelWidth));
}
