#pragma once

#include <QString>

// Counts the opens of one file, by anyone, through Linux's inotify, so that a
// test can show that the program never read it. Opens are counted as the
// kernel reports them, before the opening call returns.
class FileOpens {
public:
    explicit FileOpens(const QString& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // false when the file cannot be watched (it is missing, say).
    bool Watching() const { return watch >= 0; }
    // Opens since the watch began.
    int Count();

private:
    int queue = -1;
    int watch = -1;
    int opens = 0;
};
