#pragma once

#include <QString>

// Which course pictures the program fetched itself, so that deleting a
// course's files takes those and never a picture the user had put into its
// "data" folder. A record is a metas row with key 2 whose id is the
// picture's canonical file path (UTF-8): it holds for one file whatever
// path a course reaches it by, and courses sharing a folder share it.
//
// Keys of the metas table: 0 the playback position of a media item or the
// retake moment of an exam (id: the item's identifier), 1 the user state of
// a library entry (id: lid), 2 a fetched picture (id: canonical path).
class PictureStore {
public:
    // Each takes the picture's canonical file path; an empty one (a file
    // that does not exist) is never recorded. False when the statement
    // failed or was not run.
    static bool Record(const QString& canonicalPath);
    static bool Recorded(const QString& canonicalPath);
    static bool Forget(const QString& canonicalPath);
};
