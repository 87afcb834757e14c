/*
 * Turns a row's status into the translated text of its error icon; the two constants match answer
 * codes that the worker passes on unchanged as the status.
 */
#include "downloads/DownloadStatus.h"

#include "downloads/DownloadQueue.h"
#include "downloads/SDownloader.h"

#include <QCoreApplication>

namespace {
constexpr int Expired = 498;
constexpr int Limited = 499;

QString Tr(const char* key)
{
    return QCoreApplication::translate("WDownload", key);
}
}  // namespace

QString DownloadStatus::ToolTip(int status, int detail)
{
    switch (status) {
    case SDownloader::NoSpace:
        return Tr(QT_TRANSLATE_NOOP("WDownload", "File Space."));
    case SDownloader::CannotOpen:
        // The number is the file's error code, or 0 when the worker left a file of a newer format
        // alone.
        return Tr(QT_TRANSLATE_NOOP("WDownload", "File Open %1.")).arg(detail);
    case SDownloader::CannotWrite:
        return Tr(QT_TRANSLATE_NOOP("WDownload", "File Write %1.")).arg(detail);
    case DownloadQueue::CourseGone:
        return Tr(QT_TRANSLATE_NOOP("WDownload", "Course Gone."));
    case Expired:
        return Tr(QT_TRANSLATE_NOOP("WDownload", "DL Expired."));
    case Limited:
        return Tr(QT_TRANSLATE_NOOP("WDownload", "DL Limited."));
    default:
        return QString();
    }
}
