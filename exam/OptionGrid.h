#pragma once

#include <QVector>

class QRandomGenerator;

// Where the options of a question go in its two-column grid. The cells are
// shuffled on every build so the right answer (option 0) has no fixed place.
// Up to four options share the four cells of two rows; a question with more
// options gets one cell per option in as many rows as they need, shuffled
// the same way, so every option stays visible and can be chosen.
class OptionGrid {
public:
    struct Cell {
        int row = 0;
        int column = 0;
    };

    // The cell of each option, in option order.
    static QVector<Cell> Cells(int options, QRandomGenerator& random);
};
