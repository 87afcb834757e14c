/*
 * Lays out a short text and a button under it, with two more buttons in the header. All the work
 * is done in the constructor; from then on a click on a button does no more than emit the matching
 * signal, and the listener decides what follows.
 */
#include "library/SWelcome.h"

#include "app/look/Theme.h"
#include "controls/BButton.h"
#include "library/RowText.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SWelcome::SWelcome(QWidget* parent) : WPane(parent)
{
    Title()->setText(tr("Welcome"));
    Back()->hide();
    downloads = AddHeaderButton(QStringLiteral("download"), tr("Scheduled Downloads"));
    settings = AddHeaderButton(QStringLiteral("setting"), tr("Settings"));

    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(15, 25, 15, 15);
    layout->setSpacing(20);
    auto* text = new QLabel(RowText::Block(tr("Library Empty."), RowText::LeftToRight()), Content());
    text->setObjectName(QStringLiteral("desc"));
    text->setWordWrap(true);
    add = new QPushButton(tr("Add Course"), Content());
    add->setObjectName(QStringLiteral("submit"));
    add->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(QLatin1String(Theme::ColorText)));
    add->setCursor(Qt::PointingHandCursor);
    add->setMinimumHeight(36);
    layout->addWidget(text);
    layout->addWidget(add);
    // The stretch takes the height left over, which keeps the text and the button together at the
    // top.
    layout->addStretch();

    connect(add, &QPushButton::clicked, this, &SWelcome::AddCourse);
    connect(downloads, &QPushButton::clicked, this, &SWelcome::Downloads);
    connect(settings, &QPushButton::clicked, this, &SWelcome::Settings);
}
