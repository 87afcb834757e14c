#include "library/WContent.h"

#include "app/look/AccessRoles.h"
#include "app/look/Icons.h"
#include "app/look/Theme.h"
#include "library/RowPress.h"
#include "library/RowText.h"
#include "library/SearchFilter.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WShare.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

WContent::WContent(const ContentRow& row, QWidget* parent)
    : WSearch(row.searchTitle, row.searchDescription, parent), row(row)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 6, 15, 6);
    layout->setSpacing(0);

    // The first line is a layout of the row rather than a widget of its own:
    // a course may have thousands of rows, and every widget costs.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(row.title);
    firstLine = new QHBoxLayout;
    firstLine->setContentsMargins(0, 0, 0, 0);
    firstLine->setSpacing(0);
    auto* title = new QLabel(RowText::Title(row.number, row.title), this);
    title->setObjectName(QStringLiteral("name"));
    title->setToolTip(row.title);
    firstLine->addWidget(title);
    firstLine->addStretch();
    const QString length = RowText::Duration(row.seconds);
    if (!length.isEmpty()) {
        auto* time = new QLabel(length, this);
        time->setObjectName(QStringLiteral("time"));
        time->setContentsMargins(4, 3, 4, 0);
        firstLine->addWidget(time);
    }
    auto* icon = new QLabel(this);
    icon->setPixmap(Icons::Get(row.type));
    firstLine->addWidget(icon);
    layout->addLayout(firstLine);
    AccessRoles::Built(this);
}

void WContent::SetCurrent(bool on)
{
    current = on;
    setStyleSheet(on ? QStringLiteral("WContent {background: %1} #name {font-weight: bold} #desc, #time, #name {color: %2}")
                           .arg(QLatin1String(Theme::ColorCurrentBack), QLatin1String(Theme::ColorCurrentText))
                     : QString());
    ShowDescription(on);
    if (segment)
        segment->SetHoldsCurrent(on);
}

// The line and the mark are made the first time they are needed: most rows
// of a long course have neither.
void WContent::ShowProgress(double share, bool done)
{
    if (share > 0 && !line) {
        line = new WShare(this);
        line->setContentsMargins(0, 4, 0, 0);
        line->setFixedHeight(6);
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, line);
    }
    if (line)
        line->SetShare(share);
    if (done && !mark) {
        mark = new QLabel(this);
        mark->setPixmap(Icons::Get(QStringLiteral("done")));
        mark->setContentsMargins(0, 0, 4, 0);
        // After the title's stretch, before the length.
        firstLine->insertWidget(2, mark);
    }
    if (mark)
        mark->setVisible(done);
}

// The label is made the first time it is needed: most rows are never
// current, and a course may have thousands of them.
void WContent::ShowDescription(bool on)
{
    if (on && !description && RowText::HasText(row.description)) {
        description = new QLabel(RowText::Description(row.description, RowText::LeftToRight()), this);
        description->setObjectName(QStringLiteral("desc"));
        description->setContentsMargins(0, 5, 0, 0);
        description->setWordWrap(true);
        description->setOpenExternalLinks(true);
        layout()->addWidget(description);
    }
    if (description)
        description->setVisible(on);
}

QWidget* WContent::Outward()
{
    return segment ? segment->Head() : nullptr;
}

bool WContent::Search(const QString& query)
{
    const bool match = SearchFilter::Matches(query, SearchTitle(), SearchDescription());
    SetShown(match);
    return match;
}

void WContent::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked(this);
}

void WContent::keyPressEvent(QKeyEvent* event)
{
    if (RowPress::Read(event, *this).kind == RowPress::Open)
        emit Clicked(this);
    else
        WSearch::keyPressEvent(event);
}
