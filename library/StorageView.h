#pragma once

#include <QString>

class QWidget;

// Shows a storage folder in the system's file browser. When the folder is
// missing or the system cannot show it, a dialog gives its path with a
// button that copies it.
class StorageView {
public:
    static void Show(QWidget* parent, const QString& path);
};
