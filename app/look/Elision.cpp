/*
 * Shortens text with an ellipsis at the right, using font metrics computed on the first call and
 * kept from then on.
 */
#include "app/look/Elision.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include <memory>

namespace {
constexpr int ElideWidth = 2300;
constexpr double AverageWidth = 78.0;

std::unique_ptr<QFontMetrics> Metrics()
{
    QFont probe(QStringLiteral("vtfont"));
    probe.setPointSizeF(100);
    const double average = QFontMetricsF(probe).averageCharWidth();
    QFont font(QStringLiteral("vtfont"));
    // An average of 70 at 100 points gives floor(111.4) = 111 points; an average of 0 falls back
    // to 100.
    font.setPointSize(average > 0 ? int(std::floor(AverageWidth / average * 100)) : 100);
    return std::make_unique<QFontMetrics>(font);
}
}  // namespace

QString Elision::Elide(const QString& text)
{
    static const std::unique_ptr<QFontMetrics> metrics = Metrics();
    return metrics->elidedText(text, Qt::ElideRight, ElideWidth);
}
