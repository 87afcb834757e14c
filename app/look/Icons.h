#pragma once

#include <QPixmap>
#include <QString>

// The process-wide table of small pictures that content rows show: item type
// icons ("vid", "aud", "exm", "txt", "dls") and the mark of a done item
// ("done") at 13 x 13, and the segment arrows
// ("uw", "ub" and, turned by 180 degrees, "dw", "db") at 15 x 15. Filled on
// first use; a key it does not know gives an empty picture.
class Icons {
public:
    static QPixmap Get(const QString& key);
    // Renders every picture now (the main window does it at start).
    static void Load();
};
