#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Whether the drive of a course folder can take what is still to be fetched
// for it. A drive filled to the last byte fails whatever writes next (the
// database, other programs), so a margin stays free.
class DriveSpace {
public:
    static constexpr qint64 Margin = qint64(256) * 1024 * 1024;

    // The bytes the user may still write on the drive that holds folder;
    // none when the folder is not there.
    static std::optional<qint64> Free(const QString& folder);
    // Whether needed bytes fit on a drive with free bytes and leave the margin.
    static bool Enough(qint64 needed, qint64 free);
};
