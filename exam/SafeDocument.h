#pragma once

class QTextDocument;

// Keeps a document made from a course's HTML within what Qt's text layout
// copes with. Lengths beyond its fixed-point range (a cell padding of 1e8
// pixels) make the layout loop forever, and each level of tables nested in
// tables doubles its work, so a few dozen unclosed <table> tags freeze the
// program. Lengths are clamped to a page's worth; deep nesting is reported.
class SafeDocument {
public:
    static constexpr double LongestLength = 10000;  // pixels, or percent of a line height
    static constexpr int DeepestTables = 8;
    static constexpr int DeepestIndent = 100;  // block indent steps

    // Clamps every margin, padding, border, indent, line height and fixed
    // width or height of the document. False when its tables nest deeper
    // than DeepestTables.
    static bool Tame(QTextDocument* document);
};
