/*
 * Clamps the lengths of a built document in place and measures how deeply its tables nest. Blocks
 * are done first in one pass, then a stack of frames starting at the root is worked off, and a
 * frame that is a table has its cells done as well. Each step edits a copy of a format and writes
 * it back only when something changed. Nesting is only reported, so the caller has to replace a
 * document that yields false.
 */
#include "exam/SafeDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {
double Bounded(double value)
{
    // Negative lengths are limited too: -20000 becomes -10000.
    return std::clamp(value, -SafeDocument::LongestLength, SafeDocument::LongestLength);
}

QTextLength Bounded(const QTextLength& length)
{
    // Percentage and variable lengths pass unchanged; only fixed ones are held in pixels.
    if (length.type() != QTextLength::FixedLength)
        return length;
    return QTextLength(QTextLength::FixedLength, Bounded(length.rawValue()));
}

// Clamps the named length properties of a format; true when one changed.
bool Bound(QTextFormat& format, std::initializer_list<int> properties)
{
    bool changed = false;
    for (int property : properties) {
        // A property that is not set gives an invalid variant, matches neither type and so stays
        // unset.
        const QVariant value = format.property(property);
        QVariant bounded = value;
        if (value.userType() == QMetaType::Double)
            bounded = Bounded(value.toDouble());
        else if (value.userType() == qMetaTypeId<QTextLength>())
            bounded = QVariant::fromValue(Bounded(value.value<QTextLength>()));
        if (bounded != value) {
            format.setProperty(property, bounded);
            changed = true;
        }
    }
    return changed;
}

void TameBlocks(QTextDocument* document)
{
    // This list also runs through the blocks inside table cells, so the frame walk need not visit
    // blocks.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        bool changed = Bound(format, {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin,
                                      QTextFormat::BlockLeftMargin, QTextFormat::BlockRightMargin,
                                      QTextFormat::TextIndent, QTextFormat::LineHeight});
        // The indent is a whole number of steps, which Bound would pass over, so it has its own
        // limit.
        if (format.indent() > SafeDocument::DeepestIndent) {
            format.setIndent(SafeDocument::DeepestIndent);
            changed = true;
        }
        if (changed)
            QTextCursor(block).setBlockFormat(format);
    }
}

void TameCells(QTextTable* table)
{
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // cellAt gives the same cell for every position it spans; only its top left one is
            // handled.
            if (cell.row() != row || cell.column() != column)
                continue;  // covered by a spanning cell
            QTextCharFormat format = cell.format();
            if (Bound(format, {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                               QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding,
                               QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                               QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder}))
                cell.setFormat(format);
        }
    }
}

void TameFrame(QTextFrame* frame)
{
    QTextFrameFormat format = frame->frameFormat();
    bool changed = Bound(format, {QTextFormat::FrameBorder, QTextFormat::FrameMargin, QTextFormat::FramePadding,
                                  QTextFormat::FrameWidth, QTextFormat::FrameHeight, QTextFormat::FrameTopMargin,
                                  QTextFormat::FrameBottomMargin, QTextFormat::FrameLeftMargin,
                                  QTextFormat::FrameRightMargin, QTextFormat::TableCellSpacing,
                                  QTextFormat::TableCellPadding});
    // Column widths sit together in one vector property, a type Bound does not look into.
    QVector<QTextLength> columns =
        format.property(QTextFormat::TableColumnWidthConstraints).value<QVector<QTextLength>>();
    for (QTextLength& column : columns) {
        const QTextLength bounded = Bounded(column);
        changed = changed || bounded != column;
        column = bounded;
    }
    if (!columns.isEmpty())
        format.setProperty(QTextFormat::TableColumnWidthConstraints, QVariant::fromValue(columns));
    if (changed)
        frame->setFrameFormat(format);
    if (auto* table = qobject_cast<QTextTable*>(frame))
        TameCells(table);
}
}  // namespace

bool SafeDocument::Tame(QTextDocument* document)
{
    TameBlocks(document);
    // Frames nest as deep as the markup does, so they are walked without recursion.
    QVector<std::pair<QTextFrame*, int>> frames{{document->rootFrame(), 0}};
    bool shallow = true;
    while (!frames.isEmpty()) {
        const auto [frame, tables] = frames.takeLast();
        TameFrame(frame);
        // Only tables add to the depth; plain frames pass on their parent's count.
        const int depth = tables + (qobject_cast<QTextTable*>(frame) ? 1 : 0);
        // Nine tables inside one another reach depth 9, above 8, and the result stays false. The
        // walk still goes on, so the remaining frames are clamped too.
        shallow = shallow && depth <= DeepestTables;
        for (QTextFrame* child : frame->childFrames())
            frames.append({child, depth});
    }
    return shallow;
}
