/*
 * Measures a folder's drive and judges whether a download fits on it.
 */
#include "library/DriveSpace.h"

#include <QFileInfo>
#include <QStorageInfo>

std::optional<qint64> DriveSpace::Free(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QStorageInfo drive(folder);
    if (!drive.isValid() || !drive.isReady())
        return std::nullopt;
    return drive.bytesAvailable();
}

bool DriveSpace::Enough(qint64 needed, qint64 free)
{
    // With 1 GiB free, up to 768 MiB fit. Needing nothing fits even on a drive already below the
    // margin.
    return needed <= 0 || free - needed >= Margin;
}
