#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <optional>

// The statements on the downloads table: one row per file of a media item
// that the user scheduled for download.
class DownloadStore {
public:
    struct Row {
        qint64 id = 0;
        QByteArray lid;
        QByteArray cid;
        QByteArray mid;
        bool low = false;  // the low-complexity file of the item
        qint64 size = 0;   // media data size of the chosen file, header excluded
        QString name;
    };

    // Every row in the order they were added; none when the table cannot be read.
    static QVector<Row> Rows();
    // The new row's id; none when it was refused (the same file is queued
    // already) or could not be written.
    static std::optional<qint64> Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                                     qint64 size, const QString& name);
    // false when the statement failed.
    static bool Delete(qint64 id);
    // Removes every row of a media item of a course, both variants; false
    // when the statement failed.
    static bool DeleteItem(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid);
    // Whether a row asks for this file of the item (low: the low-complexity one).
    static bool Queued(const QByteArray& mid, bool low);
};
