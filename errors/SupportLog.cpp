/*
 * Writes time-stamped lines to a log file that is opened on first need and kept open between
 * lines. Open and Close only switch the folder; Write takes the lock, lets Rotate make room, opens
 * the file if necessary and appends. Error is the path for errors shown to the user and passes
 * their text through Scrub, whereas Write itself scrubs nothing.
 */
#include "errors/SupportLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {
// The fetcher and the download worker write from their own threads.
QMutex lock;
// Both are guarded by the lock; an empty folder means the log is closed.
QString folder;
QFile file;

// Reads folder, so the caller must hold the lock.
QString PathOf(const char* name)
{
    return QDir(folder).filePath(QLatin1String(name));
}

// A word that stands alone: not part of a longer name or path segment.
QString Alone(const QString& text)
{
    return QStringLiteral("(?<![\\w.-])") + QRegularExpression::escape(text) + QStringLiteral("(?![\\w-])");
}

// Windows sets USERNAME where Unix-like systems set USER; with neither set the result is empty and
// Scrub skips the step.
QString LoginName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}
}  // namespace

void SupportLog::Open(const QString& where)
{
    const QMutexLocker locker(&lock);
    // With the old file closed, the next Write opens one in the new folder.
    file.close();
    folder = where;
}

void SupportLog::Close()
{
    // Open takes the lock itself, and the mutex is not recursive, so it must not be held here.
    Open(QString());
}

QString SupportLog::Folder()
{
    const QMutexLocker locker(&lock);
    return folder;
}

void SupportLog::Write(const QString& line)
{
    QString text = line;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + text + QLatin1Char('\n'))
            .toUtf8();
    const QMutexLocker locker(&lock);
    if (folder.isEmpty())
        return;
    // Has to come before the check below: rotating closes the file, and the check then opens a new
    // one.
    Rotate(bytes.size());
    if (!file.isOpen()) {
        QDir().mkpath(folder);
        file.setFileName(PathOf(FileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    // Each line reaches the disk at once: a crash right after it keeps it.
    file.write(bytes);
    file.flush();
}

// The current file, once it would grow past the limit, replaces the old one.
void SupportLog::Rotate(qint64 adding)
{
    // A file not yet opened is measured on disk, so lines from an earlier run count too. At 524200
    // bytes a line of 88 still fits the limit of 524288, one of 89 rotates.
    const qint64 size = file.isOpen() ? file.size() : QFileInfo(PathOf(FileName)).size();
    if (size + adding <= Limit)
        return;
    file.close();
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(PathOf(OldFileName));
    QFile::rename(PathOf(FileName), PathOf(OldFileName));
}

void SupportLog::Error(int kind, int code, const QString& text)
{
    QString line = QStringLiteral("error shown: kind %1, code %2").arg(kind).arg(code);
    if (!text.isEmpty())
        line += QStringLiteral(", text \"%1\"").arg(Scrub(text));
    Write(line);
}

QString SupportLog::Scrub(const QString& text)
{
    // The first group ends before the first ? or #, and only it is kept: an address ending in
    // /a?k=1#b ends in /a afterwards.
    static const QRegularExpression address(
        QStringLiteral("\\b([a-zA-Z][a-zA-Z0-9+.-]*://[^\\s?#\"'<>]*)[?#][^\\s\"'<>]*"));
    QString scrubbed = text;
    scrubbed.replace(address, QStringLiteral("\\1"));
    const QString home = QDir::homePath();
    // A home of just "/" is skipped, as it would match ordinary slashes.
    if (home.size() > 1) {
        for (const QString& form : {home, QDir::toNativeSeparators(home)})
            scrubbed.replace(QRegularExpression(Alone(form), QRegularExpression::CaseInsensitiveOption),
                             QStringLiteral("~"));
    }
    // Comes after the home folder, whose path often holds the login name; replaced earlier, the
    // name would break that match.
    const QString user = LoginName();
    if (!user.isEmpty())
        scrubbed.replace(QRegularExpression(Alone(user), QRegularExpression::CaseInsensitiveOption),
                         QStringLiteral("<user>"));
    return scrubbed;
}
