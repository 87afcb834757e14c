#pragma once

#include "library/ContentRow.h"
#include "library/TreeRow.h"
#include "library/WSearch.h"

class QHBoxLayout;
class QLabel;
class WExam;
class WSegment;
class WShare;

// An item row of the content screen: number and title, a mark once the item
// is done, length and type icon, the share watched of a media item as a
// slim line under the title, and the description while the row is current.
// A left click or Enter asks item activation for the row; the keyboard
// reaches the row with Tab and the arrows, never with a click. The plain data it shows is
// its row.
class WContent : public WSearch, public TreeRow {
    Q_OBJECT

public:
    explicit WContent(const ContentRow& row, QWidget* parent = nullptr);

    const ContentRow& Row() const { return row; }
    // The exam row that must be passed before this item opens, or none.
    WExam* Gate() const { return gate; }
    void SetGate(WExam* exam) { gate = exam; }
    // The segment that holds the row, or none at the top level.
    WSegment* Segment() const { return segment; }
    void SetSegment(WSegment* holder) { segment = holder; }
    bool Current() const { return current; }
    // Marks the row as the current item (or not): highlight, description,
    // and the holding segment kept open.
    void SetCurrent(bool on);
    // The description label; none until the row is first current, or when
    // the description has no text.
    QLabel* Description() const { return description; }
    // What the learner has done of the item: the share watched (a line once
    // it is above 0; a negative share shows none) and whether it is done.
    void ShowProgress(double share, bool done);
    // The line and the mark; none until they are first shown.
    WShare* ShareLine() const { return line; }
    QLabel* DoneMark() const { return mark; }

    bool Search(const QString& query) override;
    // An item is a leaf of the content tree: Left (Right, right to left)
    // goes to its segment's heading.
    QWidget* Inward() override { return nullptr; }
    QWidget* Outward() override;

signals:
    void Clicked(WContent* row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowDescription(bool on);

    ContentRow row;
    WExam* gate = nullptr;
    WSegment* segment = nullptr;
    QHBoxLayout* firstLine;
    QLabel* description = nullptr;
    WShare* line = nullptr;
    QLabel* mark = nullptr;
    bool current = false;
};
