/*
 * Builds a loading view from a spinner, a status label and a help button stacked in a centred box,
 * and starts hidden. Progress feeds the spinner and the text and shows the view, until a fraction
 * of 1 or more goes to Hide. The hidden flag, rather than Qt's visibility, records which state the
 * view is in.
 */
#include "video/MLoad.h"

#include "app/look/Theme.h"
#include "net/BuildSettings.h"
#include "video/WLoad.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

MLoad::MLoad(QWidget* parent) : QFrame(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* box = new QWidget(this);
    box->setMaximumSize(350, 210);
    // Ignored drops the box's size hints, so a long status cannot force the player area wider; the
    // box grows to 350 × 210 at most and shrinks with the view.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(box);

    auto* column = new QVBoxLayout(box);
    column->setSpacing(15);
    column->setContentsMargins(8, 8, 8, 8);
    column->addStretch(1);
    indicator = new WLoad(80, 9, 14, QColor(Theme::ColorAccent), std::nullopt, box);
    column->addWidget(indicator, 0, Qt::AlignCenter);
    status = new QLabel(box);
    status->setStyleSheet(QStringLiteral("font-size: 14px"));
    status->setAlignment(Qt::AlignCenter);
    // A long translated status wraps rather than being cut at the box edges.
    status->setWordWrap(true);
    status->hide();
    column->addWidget(status);
    help = new QPushButton(tr("Network Help"), box);
    help->setCursor(Qt::PointingHandCursor);
    help->hide();
    connect(help, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(HelpUrl())); });
    column->addWidget(help);
    column->addStretch(1);
    hide();
}

void MLoad::Progress(double fraction, const QString& text)
{
    if (fraction >= 1) {
        Hide();
        return;
    }
    hidden = false;
    indicator->Progress(fraction);
    status->setText(text);
    status->setVisible(!text.isEmpty());
    help->setVisible(!text.isEmpty());
    show();
}

void MLoad::Hide()
{
    // The flag starts true, so a call before the first Progress, or a repeated one, does nothing.
    if (hidden)
        return;
    hidden = true;
    // Hiding this view alone would leave the spinner's endless animation running.
    indicator->Stop();
    hide();
}

QString MLoad::HelpUrl()
{
    return QStringLiteral("https://") + BuildSettings::WebHost() + QStringLiteral("/player/");
}
