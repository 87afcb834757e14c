/*
 * Mounts a tmpfs volume through the system's mount and umount commands and can fill it up. The
 * point member is set only after a successful mount, so Unmount does nothing after a failed or
 * skipped one.
 */
#include "support/SmallVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

SmallVolume::~SmallVolume()
{
    Unmount();
}

bool SmallVolume::Mount(const QString& folder, int kibibytes)
{
    if (geteuid() != 0) {
        why = QStringLiteral("mounting a small tmpfs volume needs root");
        return false;
    }
    QProcess mount;
    // The size goes in as KiB, so 64 becomes "size=64k".
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=%1k").arg(kibibytes), QStringLiteral("tmpfs"), folder});
    if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
        why = QStringLiteral("cannot mount a tmpfs volume: %1 %2")
                  .arg(mount.errorString(), QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
        return false;
    }
    point = folder;
    return true;
}

void SmallVolume::Unmount()
{
    if (point.isEmpty())
        return;
    // A file still open on the volume makes umount fail as busy; point is cleared even then, so
    // the destructor does not try again.
    if (QProcess::execute(QStringLiteral("umount"), {point}) != 0)
        qWarning("cannot unmount %s", qPrintable(point));
    point.clear();
}

bool SmallVolume::Fill() const
{
    // Unbuffered, so a full volume shows at once as a short or failed write, which ends the loop.
    QFile filler(QDir(point).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    qint64 written = 0;
    while (filler.write(block) == block.size())
        written += block.size();
    return written > 0;
}
