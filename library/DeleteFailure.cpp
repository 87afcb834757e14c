#include "library/DeleteFailure.h"

#include "app/look/WDialog.h"

#include <QCoreApplication>

void DeleteFailure::Show(QWidget* parent, const CourseFiles::Outcome& outcome)
{
    if (outcome.failed.isEmpty())
        return;
    // The course list's wording, whichever way the files were deleted.
    auto* dialog = new WDialog(parent);
    dialog->AddButton(QCoreApplication::translate("WCourse", "Close"), nullptr);
    dialog->SetText(QCoreApplication::translate("WCourse", "Delete Failed %1.").arg(outcome.failed.size()), true);
}
