/*
 * Shuffles cell numbers and deals one to each option in turn.
 */
#include "exam/OptionGrid.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

QVector<OptionGrid::Cell> OptionGrid::Cells(int options, QRandomGenerator& random)
{
    // Three options still shuffle four cells, so the empty one moves too.
    QVector<int> positions(qMax(4, options));
    std::iota(positions.begin(), positions.end(), 0);
    // Fisher-Yates from the last position down.
    for (int i = positions.size() - 1; i > 0; --i)
        std::swap(positions[i], positions[int(random.bounded(i + 1))]);
    QVector<Cell> cells;
    // Position 3 becomes row 1, column 1.
    for (int k = 0; k < options; ++k)
        cells.append({positions[k] / 2, positions[k] % 2});
    return cells;
}
