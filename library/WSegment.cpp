#include "library/WSegment.h"

#include "library/CourseContent.h"
#include "library/RowText.h"
#include "library/SearchFilter.h"
#include "library/WContent.h"
#include "library/WSegHead.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const ContentSegment& Data(const CourseContent& content, int index)
{
    return content.segments.at(index);
}
}  // namespace

WSegment::WSegment(std::shared_ptr<const CourseContent> course, int index, RowMaker make, QWidget* parent)
    : WSearch(Data(*course, index).searchTitle, Data(*course, index).searchDescription, parent),
      content(std::move(course)), index(index), make(std::move(make))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    head = new WSegHead(Data(*content, index).title, this);
    layout->addWidget(head);
    container = new QWidget(this);
    items = new QVBoxLayout(container);
    items->setContentsMargins(0, 7, 0, 7);
    items->setSpacing(0);
    layout->addWidget(container);
    SetOpen(false);
    connect(head, &WSegHead::Clicked, this, &WSegment::Toggle);
}

void WSegment::Build()
{
    if (built)
        return;
    built = true;
    const QString& description = Data(*content, index).description;
    if (RowText::HasText(description)) {
        auto* label = new QLabel(RowText::Description(description, RowText::LeftToRight()), container);
        label->setObjectName(QStringLiteral("desc"));
        label->setContentsMargins(15, 0, 15, 7);
        label->setWordWrap(true);
        label->setOpenExternalLinks(true);
        items->addWidget(label);
    }
    for (const int row : Data(*content, index).rows) {
        WContent* widget = make(row, this);
        // A search made before the rows existed still holds.
        if (!query.isEmpty())
            widget->Search(query);
        items->addWidget(widget);
        rows.append(widget);
    }
}

const QVector<WContent*>& WSegment::Rows()
{
    Build();
    return rows;
}

void WSegment::SetHoldsCurrent(bool on)
{
    holdsCurrent = on;
    head->SetClickable(!on);
    if (on)
        SetOpen(true);
}

QWidget* WSegment::Inward()
{
    if (!open) {
        SetOpen(true);
        return nullptr;
    }
    for (WContent* row : qAsConst(rows)) {
        if (row->isVisible())
            return row;
    }
    return nullptr;
}

QWidget* WSegment::Outward()
{
    if (open && !holdsCurrent)
        SetOpen(false);
    return nullptr;
}

void WSegment::Toggle()
{
    SetOpen(!open);
}

void WSegment::SetOpen(bool on)
{
    if (on)
        Build();
    open = on;
    container->setVisible(on);
    head->SetArrow(on);
}

bool WSegment::Search(const QString& text)
{
    query = text;
    bool anyRow = false;
    if (built) {
        for (WContent* row : qAsConst(rows))
            anyRow = row->Search(query) || anyRow;
    } else {
        for (const int row : Data(*content, index).rows) {
            const ContentRow& data = content->rows.at(row);
            anyRow = anyRow || SearchFilter::Matches(query, data.searchTitle, data.searchDescription);
        }
    }
    SetShown(anyRow || SearchFilter::Matches(query, SearchTitle(), SearchDescription()));
    return false;
}
