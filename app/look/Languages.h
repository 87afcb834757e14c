#pragma once

#include <QStringList>

// The interface languages; each name is also the name of its compiled
// translation (":/qm/<name>") and the value the configuration keeps.
class Languages {
public:
    // In the order the language dialog and the settings screen list them.
    static const QStringList& Names();
};
