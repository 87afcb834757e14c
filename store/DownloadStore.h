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
    // Adds rows (their ids are not read) with one prepared statement, which
    // a transaction around it makes one write. Each new row's id in order;
    // none for a row that was refused (the same file is queued already) or
    // could not be written.
    static QVector<std::optional<qint64>> AddAll(const QVector<Row>& rows);
    // false when the statement failed.
    static bool Delete(qint64 id);
    // Removes every row of a media item of a course, both variants; false
    // when the statement failed.
    static bool DeleteItem(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid);
    // Removes every row of a course; false when the statement failed.
    static bool DeleteCourse(const QByteArray& lid, const QByteArray& cid);
};
