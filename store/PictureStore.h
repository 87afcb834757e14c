#pragma once

#include <QString>

// Which course pictures the program fetched itself, so that deleting a
// course's files takes those and never a picture the user had put into its
// "data" folder. A record is a metas row (MetaKeys::Picture) whose id is the
// picture's canonical file path (UTF-8): it holds for one file whatever
// path a course reaches it by, and courses sharing a folder share it.
class PictureStore {
public:
    // Each takes the picture's canonical file path; an empty one (a file
    // that does not exist) is never recorded. False when the statement
    // failed or was not run.
    static bool Record(const QString& canonicalPath);
    static bool Recorded(const QString& canonicalPath);
    static bool Forget(const QString& canonicalPath);
};
