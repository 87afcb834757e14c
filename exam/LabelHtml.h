#pragma once

#include <QString>

class PictureFolder;

// Course text for a QLabel. A label reads every picture its rich text names
// (an image, a background, an imported style sheet) straight from the disk or
// a network share and cannot be given a loader of its own, so what it gets
// must name nothing outside itself: pictures from the course's picture folder
// travel inside the markup as "data:" URLs, any other picture is left
// without a name, and markup that would still name a resource is shown as
// its plain words.
class LabelHtml {
public:
    static QString Safe(const QString& html, const PictureFolder& folder);
};
