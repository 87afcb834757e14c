#pragma once

#include "library/WSearch.h"

#include <QVector>
#include <functional>
#include <memory>

class CourseContent;
class QVBoxLayout;
class WContent;
class WSegHead;

// A segment of the content screen: its heading over a container of item
// rows. Closed when built; it opens when clicked or when one of its items
// becomes current, and cannot be closed while it holds the current item.
//
// A course may hold thousands of items, so the rows of a segment are made
// the first time they are needed (the segment opens, or a row is asked
// for); until then a search judges them by their data.
class WSegment : public WSearch {
    Q_OBJECT

public:
    // Makes the row widget of a row index inside this segment's container.
    using RowMaker = std::function<WContent*(int row, WSegment* holder)>;

    WSegment(std::shared_ptr<const CourseContent> content, int index, RowMaker make, QWidget* parent = nullptr);

    // The item rows, made now if they were not yet.
    const QVector<WContent*>& Rows();
    bool Built() const { return built; }
    void Build();
    WSegHead* Head() const { return head; }
    QWidget* Container() const { return container; }
    bool Open() const { return open; }
    bool HoldsCurrent() const { return holdsCurrent; }
    // Called by its rows when one of them becomes current or stops being so.
    void SetHoldsCurrent(bool on);
    // The keyboard on the heading (see TreeRow): a closed segment opens, an
    // open one hands over its first row shown; an open one closes unless it
    // holds the current item.
    QWidget* Inward();
    QWidget* Outward();

    // Searches every row; the segment stays when the query is empty, when
    // a row matched, or when its own title or description holds the query.
    bool Search(const QString& query) override;

private:
    void Toggle();
    void SetOpen(bool on);

    std::shared_ptr<const CourseContent> content;
    int index;
    RowMaker make;
    WSegHead* head;
    QWidget* container;
    QVBoxLayout* items;
    QVector<WContent*> rows;
    QString query;
    bool built = false;
    bool open = false;
    bool holdsCurrent = false;
};
