#include "library/WSegment.h"

#include "library/RowText.h"
#include "library/SearchFilter.h"
#include "library/WContent.h"
#include "library/WSegHead.h"

#include <QLabel>
#include <QVBoxLayout>

WSegment::WSegment(const QString& name, const QString& description, QWidget* parent)
    : WSearch(name, description, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    head = new WSegHead(name, this);
    layout->addWidget(head);
    container = new QWidget(this);
    items = new QVBoxLayout(container);
    items->setContentsMargins(0, 7, 0, 7);
    items->setSpacing(0);
    layout->addWidget(container);
    if (RowText::HasText(description)) {
        auto* label = new QLabel(RowText::Description(description, RowText::Mark()), container);
        label->setObjectName(QStringLiteral("desc"));
        label->setContentsMargins(15, 0, 15, 7);
        label->setWordWrap(true);
        label->setOpenExternalLinks(true);
        items->addWidget(label);
    }
    SetOpen(false);
    connect(head, &WSegHead::Clicked, this, &WSegment::Toggle);
}

void WSegment::AddRow(WContent* row)
{
    row->setParent(container);
    items->addWidget(row);
    rows.append(row);
}

void WSegment::SetHoldsCurrent(bool on)
{
    holdsCurrent = on;
    head->SetClickable(!on);
    if (on)
        SetOpen(true);
}

void WSegment::Toggle()
{
    SetOpen(!open);
}

void WSegment::SetOpen(bool on)
{
    open = on;
    container->setVisible(on);
    head->SetArrow(on);
}

bool WSegment::Search(const QString& query)
{
    bool anyRow = false;
    for (WContent* row : qAsConst(rows))
        anyRow = row->Search(query) || anyRow;
    setVisible(anyRow || SearchFilter::Matches(query, SearchTitle(), SearchDescription()));
    return false;
}
