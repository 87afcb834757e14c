#include "library/SizeText.h"

#include <QCoreApplication>
#include <cmath>

namespace {
constexpr double Step = 1024;
// Below this a figure shows one decimal; the learner reads "1.5 GB" but "350 MB".
constexpr double Decimals = 10;
}  // namespace

QString SizeText::Of(qint64 bytes)
{
    // The units in the order they grow; each is the learner's own word.
    static const char* const units[] = {
        QT_TRANSLATE_NOOP("SizeText", "%1 bytes"), QT_TRANSLATE_NOOP("SizeText", "%1 KB"),
        QT_TRANSLATE_NOOP("SizeText", "%1 MB"), QT_TRANSLATE_NOOP("SizeText", "%1 GB"),
        QT_TRANSLATE_NOOP("SizeText", "%1 TB")};
    constexpr int last = int(sizeof(units) / sizeof(units[0])) - 1;
    double value = double(qMax<qint64>(0, bytes));
    int unit = 0;
    while (unit < last && value >= Step) {
        value /= Step;
        ++unit;
    }
    // Rounding may reach the next unit: 1023.96 KB reads as 1 MB.
    const int tenths = unit > 0 && value < Decimals ? 10 : 1;
    double shown = std::round(value * tenths) / tenths;
    if (unit < last && shown >= Step) {
        shown = 1;
        ++unit;
    }
    const QString number = unit > 0 && shown < Decimals ? QString::number(shown, 'f', 1) : QString::number(shown, 'f', 0);
    const QString plain = number.endsWith(QLatin1String(".0")) ? number.chopped(2) : number;
    return QCoreApplication::translate("SizeText", units[unit]).arg(plain);
}
