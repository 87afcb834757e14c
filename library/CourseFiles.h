#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the program itself writes into a course's storage folder, and how it
// is removed again. A user may point a course at any folder, so removal takes
// only the program's own files and leaves everything else in place.
class CourseFiles {
public:
    struct Outcome {
        int removed = 0;
        QStringList failed;  // paths that could not be removed
    };

    // A media file name: 24 lower-case hexadecimal digits, "L" for the
    // low-complexity variant, ".mave".
    static bool IsMediaName(const QString& name);
    // The pictures a course names, as kept in its "data" subfolder: the
    // information object's "img" and every picture of the item array. Only
    // plain file names; duplicates once.
    static QStringList Pictures(const QJsonObject& info, const QJsonArray& items);
    // Removes the media files in folder and the named pictures in its "data"
    // subfolder, then "data" and the folder itself when nothing else is left
    // in them. A folder that does not exist has nothing to remove.
    static Outcome Delete(const QString& folder, const QStringList& pictures);
};
