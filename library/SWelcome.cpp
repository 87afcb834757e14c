#include "library/SWelcome.h"

#include "app/Theme.h"
#include "controls/BButton.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int IconSize = 18;
constexpr int ButtonSize = 30;
}  // namespace

SWelcome::SWelcome(QWidget* parent) : WPane(parent)
{
    Title()->setText(tr("Welcome"));
    Back()->hide();
    downloads = new BButton(QStringLiteral("download"), tr("Scheduled Downloads"), IconSize, ButtonSize);
    settings = new BButton(QStringLiteral("setting"), tr("Settings"), IconSize, ButtonSize);
    AddToTitleRow(downloads);
    AddToTitleRow(settings);

    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(15, 25, 15, 15);
    layout->setSpacing(20);
    auto* text = new QLabel(QStringLiteral("<div style='line-height: 1.3;'>") + tr("Library Empty.")
                                + QStringLiteral("</div>"),
                            Content());
    text->setObjectName(QStringLiteral("desc"));
    text->setWordWrap(true);
    add = new QPushButton(tr("Add Course"), Content());
    add->setObjectName(QStringLiteral("submit"));
    add->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(QLatin1String(Theme::ColorText)));
    add->setCursor(Qt::PointingHandCursor);
    add->setMinimumHeight(36);
    layout->addWidget(text);
    layout->addWidget(add);
    layout->addStretch();

    connect(add, &QPushButton::clicked, this, &SWelcome::AddCourse);
    connect(downloads, &QPushButton::clicked, this, &SWelcome::Downloads);
    connect(settings, &QPushButton::clicked, this, &SWelcome::Settings);
}
