#include "library/StorageView.h"

#include "app/look/WDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void StorageView::Show(QWidget* parent, const QString& path)
{
    // A local path is made a file URL outright: read as a URL, a Windows
    // drive letter would pass for a scheme.
    if (!path.isEmpty() && QDir(path).exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    auto* dialog = new WDialog(parent);
    dialog->AddButton(QCoreApplication::translate("WCourse", "Copy"),
                      [path] { QApplication::clipboard()->setText(path); });
    dialog->SetText(path.toHtmlEscaped(), true);
}
