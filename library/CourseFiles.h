#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// What the program itself writes into a course's storage folder, and how it
// is removed again. A folder may hold more than this course's files: the
// user's own, another course's (two courses may share a folder) and pictures
// the program never fetched. So removal takes only the files of the course's
// own media items and the pictures the program recorded as fetched, and the
// folders stay: a course without its folder would warn that it is missing.
class CourseFiles {
public:
    struct Outcome {
        int removed = 0;
        QStringList failed;  // paths that could not be removed
    };

    // The pictures a course names, as kept in its "data" subfolder: the
    // information object's "img" and every picture of the item array. Only
    // plain file names; duplicates once.
    static QStringList Pictures(const QJsonObject& info, const QJsonArray& items);
    // Removes both files of a media item, "<id>.mave" and "<id>L.mave".
    static Outcome RemoveItem(const QString& folder, const QByteArray& mid);
    // Removes both files of each media item, and of the named pictures in
    // the "data" subfolder those the program fetched. A file that is not
    // there is no failure.
    static Outcome Delete(const QString& folder, const QVector<QByteArray>& media, const QStringList& pictures);
};
