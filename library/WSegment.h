#pragma once

#include "library/WSearch.h"

#include <QVector>

class QVBoxLayout;
class WContent;
class WSegHead;

// A segment of the content screen: its heading over a container of item
// rows. Closed when built; it opens when clicked or when one of its items
// becomes current, and cannot be closed while it holds the current item.
class WSegment : public WSearch {
    Q_OBJECT

public:
    WSegment(const QString& name, const QString& description, QWidget* parent = nullptr);

    void AddRow(WContent* row);
    const QVector<WContent*>& Rows() const { return rows; }
    WSegHead* Head() const { return head; }
    QWidget* Container() const { return container; }
    bool Open() const { return open; }
    bool HoldsCurrent() const { return holdsCurrent; }
    // Called by its rows when one of them becomes current or stops being so.
    void SetHoldsCurrent(bool on);

    // Searches every row; the segment stays when the query is empty, when
    // a row matched, or when its own title or description holds the query.
    bool Search(const QString& query) override;

private:
    void Toggle();
    void SetOpen(bool on);

    WSegHead* head;
    QWidget* container;
    QVBoxLayout* items;
    QVector<WContent*> rows;
    bool open = false;
    bool holdsCurrent = false;
};
