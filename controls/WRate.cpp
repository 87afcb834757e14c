/*
 * Shows the playback rate as a badge and unfolds a slider beside it while the pointer is inside.
 * Step changes only the slider and Badge only the text; nothing here connects the two, so the
 * owner has to call Badge when the rate changes. The slider counts in steps, which PlaybackRate
 * turns into text.
 */
#include "controls/WRate.h"

#include "app/look/AccessRoles.h"
#include "controls/PlaybackRate.h"
#include "controls/WSlider.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int narrowWidth = 36;
constexpr int wideWidth = 170;
}  // namespace

WRate::WRate(int bottomMargin, QWidget* parent) : QWidget(parent)
{
    setFixedSize(narrowWidth, 40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, bottomMargin);
    slider = new WSlider(PlaybackRate::Lowest, PlaybackRate::Highest, PlaybackRate::Normal, this);
    slider->setAccessibleName(tr("Playback Rate"));
    AccessRoles::Built(slider);
    slider->hide();
    layout->addWidget(slider);
    badge = new QLabel(PlaybackRate::Text(PlaybackRate::Normal), this);
    badge->setStyleSheet(QStringLiteral("background: #DDD; color: #111; border-radius: 3px; font-size: 12px; "
                                        "padding: 2px 3px; font-weight: bold"));
    badge->setFixedSize(36, 16);
    // Right alignment holds the badge at the right edge while the widget widens from 36 to 170.
    layout->addWidget(badge, 0, Qt::AlignRight);
}

void WRate::Step(int value, bool relative)
{
    slider->setValue(value + (relative ? slider->value() : 0));
}

void WRate::Badge(int step)
{
    badge->setText(PlaybackRate::Text(step));
}

void WRate::enterEvent(QEvent*)
{
    slider->Unfold(true, wideWidth);
}

void WRate::leaveEvent(QEvent*)
{
    slider->Unfold(false, narrowWidth);
}
