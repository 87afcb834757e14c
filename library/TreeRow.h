#pragma once

class QWidget;

// A row of the content screen as a node of a tree (a segment heading, an
// item): what the keyboard's Right and Left (mirrored right to left) do on
// it. Each returns the row the focus goes to, or none when it stays.
class TreeRow {
public:
    virtual ~TreeRow() = default;
    // Opens a closed node, or goes to the first row inside an open one.
    virtual QWidget* Inward() = 0;
    // Closes an open node, or goes to the node that holds the row.
    virtual QWidget* Outward() = 0;
};
