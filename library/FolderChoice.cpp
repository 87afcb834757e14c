/*
 * Passes a folder question to the installed chooser, or to Qt's dialog when none is installed.
 */
#include "library/FolderChoice.h"

#include <QFileDialog>

namespace {
FolderChoice::Chooser& Installed()
{
    // Created on first use, so Install works however early it is called.
    static FolderChoice::Chooser chooser;
    return chooser;
}
}  // namespace

QString FolderChoice::Ask(QWidget* parent, const QString& title, const QString& start)
{
    if (Installed())
        return Installed()(parent, title, start);
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

void FolderChoice::Install(Chooser chooser)
{
    Installed() = std::move(chooser);
}
