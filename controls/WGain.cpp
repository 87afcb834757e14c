/*
 * Folds a volume slider behind a speaker button: entering the widget widens it and leaving narrows
 * it again, both through the slider's Unfold. The slider's own value is the volume kept here. Step
 * and Toggle just set that value, and its valueChanged signal brings ShowVolume to redraw the
 * speaker.
 */
#include "controls/WGain.h"

#include "controls/BButton.h"
#include "controls/SVGIconEngine.h"
#include "controls/SpeakerIcon.h"
#include "controls/WSlider.h"

#include <QFile>
#include <QHBoxLayout>

namespace {
constexpr int narrowWidth = 42;
constexpr int wideWidth = 170;
constexpr int unmutedVolume = 50;
}  // namespace

WGain::WGain(QWidget* parent) : QWidget(parent)
{
    setFixedSize(narrowWidth, 42);
    QFile file(QStringLiteral(":/img/volume.svg"));
    if (file.open(QIODevice::ReadOnly))
        speaker = file.readAll();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mute = new BButton(QStringLiteral("volume"), tr("Mute/Unmute"), 24, 42, 0, 14, this);
    connect(mute, &QPushButton::clicked, this, &WGain::Toggle);
    layout->addWidget(mute);
    slider = new WSlider(0, 100, unmutedVolume, this);
    slider->setAccessibleName(tr("Volume"));
    layout->addWidget(slider, 0, Qt::AlignTop);
    slider->setFixedHeight(28);
    slider->hide();
    // Connected after the slider got its first value, so the button keeps its first icon until the
    // volume changes.
    connect(slider, &QSlider::valueChanged, this, &WGain::ShowVolume);
}

void WGain::Step(int value, bool relative)
{
    // QSlider clamps the sum: 5 relative at 98 asks for 103 and gives 100.
    slider->setValue(value + (relative ? slider->value() : 0));
}

// The volume before muting is not kept: unmuting always gives 50.
void WGain::Toggle()
{
    slider->setValue(slider->value() <= 0 ? unmutedVolume : 0);
}

void WGain::ShowVolume(int value)
{
    mute->setIcon(QIcon(new SVGIconEngine(SpeakerIcon::Source(speaker, value))));
}

void WGain::enterEvent(QEvent*)
{
    slider->Unfold(true, wideWidth);
}

void WGain::leaveEvent(QEvent*)
{
    slider->Unfold(false, narrowWidth);
}
