#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// What a course tile's "Delete Files" and "Delete Course" take from the
// library, decided from the stored courses; the main window carries them
// out once it has made sure the course is neither open nor opening.
class CourseRemoval {
public:
    // The course's own files: its media items' and the pictures it names,
    // less every one that another course of the library keeps in the same
    // folder (two courses may share a folder and list the same file).
    struct Files {
        QString folder;
        QVector<QByteArray> media;
        QStringList pictures;
    };
    static Files FilesOf(const QByteArray& lid, const QByteArray& cid);

    // The course leaves the library with what the learner did of it and an
    // attempt kept of its exams, all or nothing; its files stay. False when
    // that could not be stored.
    static bool Course(const QByteArray& lid, const QByteArray& cid);
};
