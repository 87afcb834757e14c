#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QString>
#include <atomic>

struct MediaItem;

// One media file of a course: a header followed by a growing prefix of the
// remote media data. The decoder reads it while a fetcher appends to it; every
// positioned access takes the file's own lock. Errors are thrown as EX.
class MediaFile {
public:
    static constexpr int CurrentVersion = 3;

    // "<24 hex digits>[L].mave"
    static QString FileName(const QByteArray& id, bool low);
    // The low-complexity file is used when asked for and when the item has one.
    static bool UseLow(const MediaItem& item, bool lowComplexity);
    // Header length of a format version; -1 for a version this program does not know.
    static int HeaderLength(int version);
    // How many of an item's mediaSize media bytes the file at path holds
    // after its header: 0 for a missing or empty file, mediaSize for a
    // complete one. A file of a format this program does not know cannot be
    // completed, so it counts as whole.
    static qint64 PresentMedia(const QString& path, qint64 mediaSize);

    // Opens (creating when missing) the file read-write. Kind 11 on failure.
    void Open(const QDir& folder, const QString& name);
    void Close();
    bool IsOpen() const;
    QString Path() const;

    // Present size := file size; version := first byte, or 3 for an empty
    // file. Kind 581 when the version is above 3.
    void Inspect();
    qint64 PresentSize() const { return present.load(); }
    int Version() const { return version.load(); }
    // Header length + media size.
    qint64 FullSize(qint64 mediaSize) const;
    bool Complete(qint64 mediaSize) const;
    // Kind 14 (code: shortfall in whole MiB, text: volume root + U+200E) when
    // the volume cannot hold the missing bytes.
    void CheckSpace(qint64 mediaSize) const;
    // Whether every byte of the header is in the file (or the whole file is).
    bool HeaderPresent(qint64 mediaSize) const;
    // Whether the header may be read at once (else wait for the fetcher).
    bool HeaderReady(qint64 mediaSize) const;

    // Reads the header under the lock: kind 12 (file error) when the seek
    // fails, kind 12 code 99 when fewer than 184 bytes come back, kind 15 when
    // the header names another item. Returns the header length.
    int ReadHeader(const QByteArray& id);
    int HeaderLength() const { return headerLength; }

    // Reads media bytes at a media offset (after the header) under the lock.
    // Kind 12 with the file error when the read fails. Reads nothing and
    // returns HeaderStale when the file was restarted since its header was
    // read: the new header may be of another length.
    qint64 Read(qint64 mediaOffset, char* data, qint64 maxSize);
    static constexpr qint64 HeaderStale = -1;
    // False once the file was restarted after its header was read.
    bool HeaderCurrent() const { return restarts.load() == headerRestarts.load(); }
    // Appends a block at the present size under the lock; false when the
    // block was not written whole (the present size then stays).
    bool Append(const QByteArray& block);
    bool Append(const char* data, qint64 size);
    // Starts over at the current version: truncates to 0 bytes. Kind 13 on failure.
    void Restart();

    int FileError() const;

private:
    void TakeVersion(int found);

    QFile file;
    mutable QMutex lock;  // FileError() reads the file's state under it too
    std::atomic<qint64> present{0};
    std::atomic<int> version{CurrentVersion};
    std::atomic<int> headerLength{184};
    std::atomic<int> restarts{0};        // restarts since the file was opened
    std::atomic<int> headerRestarts{0};  // restarts when the header was read
};
