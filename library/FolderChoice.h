#pragma once

#include <QString>
#include <functional>

class QWidget;

// Asks the user for a folder with the system folder chooser. Tests install a
// chooser of their own, since a modal system dialog cannot be answered there.
class FolderChoice {
public:
    // Returns the chosen folder, or an empty text when the user cancelled.
    using Chooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;

    static QString Ask(QWidget* parent, const QString& title, const QString& start);
    // An empty chooser puts the system one back.
    static void Install(Chooser chooser);
};
