/*
 * Lays out one course's group: a heading with two buttons, the figures with their line, a holder
 * for the rows and the button for more rows. The group keeps no download state of its own. Clicks
 * go out as the signals Pause, Remove and More, and the owner answers through SetPaused,
 * SetFigures and SetMore and fills List with rows.
 */
#include "downloads/WDownloadCourse.h"

#include "controls/BButton.h"
#include "library/RowText.h"
#include "library/SizeText.h"
#include "library/WShare.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The side area's width less its margins and the heading's two buttons.
constexpr int TitleWidth = 260;
}  // namespace

WDownloadCourse::WDownloadCourse(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("group"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(4);
    name = new QLabel(this);
    name->setObjectName(QStringLiteral("name"));
    // Cut with the heading's own font, which the style sheet gives it, and
    // never wider than the room beside the buttons.
    name->ensurePolished();
    name->setText(RowText::Mark() + name->fontMetrics().elidedText(title, Qt::ElideRight, TitleWidth));
    // With its width hint ignored, the name cannot widen the group; the stretch factor below gives
    // it what the buttons leave. The tool tip holds the full title, as the label may show it cut.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(title);
    pause = new BButton(QStringLiteral("pause"), QString(), 14, 20, 0, 0, this);
    remove = new BButton(QStringLiteral("close"), tr("Remove Course Downloads"), 10, 20, 0, 0, this);
    head->addWidget(name, 1);
    head->addWidget(pause);
    head->addWidget(remove);
    layout->addLayout(head);

    figures = new QLabel(this);
    figures->setObjectName(QStringLiteral("count"));
    layout->addWidget(figures);
    line = new WShare(this);
    line->setFixedHeight(3);
    layout->addWidget(line);

    // The rows have a layout of their own, so adding to it never moves a row below the button for
    // more.
    auto* holder = new QWidget(this);
    list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 6, 0, 0);
    list->setSpacing(12);
    layout->addWidget(holder);

    more = new QPushButton(this);
    more->setObjectName(QStringLiteral("more"));
    more->setFlat(true);
    more->setCursor(Qt::PointingHandCursor);
    // Without focus, a click here leaves the keyboard focus where it was.
    more->setFocusPolicy(Qt::NoFocus);
    more->hide();
    layout->addWidget(more, 0, Qt::AlignLeading);

    // Gives the pause button its first tool tip, which was left empty above, so the button must
    // exist by now.
    SetPaused(false);
    // A click only reports the wish; icon and tool tip change when SetPaused is called.
    connect(pause, &QPushButton::clicked, this, &WDownloadCourse::Pause);
    connect(remove, &QPushButton::clicked, this, &WDownloadCourse::Remove);
    connect(more, &QPushButton::clicked, this, &WDownloadCourse::More);
}

void WDownloadCourse::SetFigures(const DownloadTally::Figures& sum)
{
    figures->setText(RowText::Mark()
                     + tr("Course Downloads %1 %2 %3 %4.")
                           .arg(SizeText::Of(sum.present), SizeText::Of(sum.total))
                           .arg(sum.done)
                           .arg(sum.items));
    // A total of 0 would divide by zero, so the line stays empty then. The division is done in
    // doubles to keep the fraction: 50 of 200 gives 0.25.
    line->SetShare(sum.total > 0 ? double(sum.present) / double(sum.total) : 0);
}

void WDownloadCourse::SetPaused(bool paused)
{
    // The icon shows what a click will do, not the present state: "play" while paused.
    pause->setIcon(QIcon(BButton::IconPath(paused ? QStringLiteral("play") : QStringLiteral("pause"))));
    pause->setToolTip(paused ? tr("Resume Course") : tr("Pause Course"));
}

void WDownloadCourse::SetMore(int count)
{
    more->setText(tr("Show More %1.").arg(count));
    more->setVisible(count > 0);
}
