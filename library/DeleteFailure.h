#pragma once

#include "library/CourseFiles.h"

class QWidget;

// Tells the user that files of a deletion stayed where they were, and how
// many; shows nothing when every file went.
class DeleteFailure {
public:
    static void Show(QWidget* parent, const CourseFiles::Outcome& outcome);
};
