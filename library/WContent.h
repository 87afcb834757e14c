#pragma once

#include "library/ContentRow.h"

#include <QFrame>

class WExam;

// An item row of the content screen: shows one course item and hands itself
// to item activation when clicked. The plain data it shows is its row.
class WContent : public QFrame {
    Q_OBJECT

public:
    WContent(const ContentRow& row, QWidget* parent = nullptr);

    const ContentRow& Row() const { return row; }
    // The exam row that must be passed before this item opens, or none.
    WExam* Gate() const { return gate; }
    void SetGate(WExam* exam) { gate = exam; }
    bool Current() const { return current; }
    void SetCurrent(bool on);

private:
    ContentRow row;
    WExam* gate = nullptr;
    bool current = false;
};
