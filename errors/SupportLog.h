#pragma once

#include <QString>

// The log a learner sends to support: what went wrong and on what machine,
// written to "marendo.log" in the data folder. Its size is bounded: once the
// file would pass Limit bytes it becomes "marendo.old.log" (replacing the one
// before) and a new file starts, so the two never hold more than twice the
// limit. Lines carry a UTC time stamp. Nothing personal or secret belongs in
// it: callers write kinds, codes, host names and versions, and free texts go
// through Scrub. Any thread may write; until Open nothing is written.
class SupportLog {
public:
    static constexpr qint64 Limit = 512 * 1024;
    static constexpr const char* FileName = "marendo.log";
    static constexpr const char* OldFileName = "marendo.old.log";

    // Starts writing to the folder (the data folder of the running program).
    static void Open(const QString& folder);
    // Stops writing; later lines are dropped.
    static void Close();
    // The folder written to; empty while closed.
    static QString Folder();

    // One line, time-stamped. Line breaks in it are written as spaces.
    static void Write(const QString& line);
    // An error the learner was shown: its kind, code and (scrubbed) text.
    static void Error(int kind, int code, const QString& text);

    // The text without what points at the person: the home folder becomes
    // "~", the login name "<user>", and addresses lose their query and
    // fragment, where tokens travel.
    static QString Scrub(const QString& text);

private:
    static void Rotate(qint64 adding);
};
