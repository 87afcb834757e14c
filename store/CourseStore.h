#pragma once

#include <QByteArray>
#include <QSqlError>
#include <QString>
#include <QVector>
#include <optional>

// The statements the library runs on the courses table, one function each.
class CourseStore {
public:
    // What the course list shows of a course.
    struct Tile {
        QByteArray lid;
        QByteArray cid;
        QString path;
        QByteArray info;  // JSON text, possibly not JSON at all
        QByteArray data;  // JSON text, possibly empty
        QByteArray item;  // the last item shown of the course; empty for none
    };
    // A whole course row.
    struct Course {
        QByteArray lid;
        QByteArray cid;
        QByteArray data;  // JSON text, possibly empty
        QByteArray info;  // JSON text, possibly empty
        QString path;
        qint64 sync = 0;  // 0 while never refreshed
        qint64 last = 0;
        QByteArray item;  // the last item shown of the course; empty for none
    };

    // Every course, most recently opened first. The error of a failed query.
    static QSqlError Tiles(QVector<Tile>& tiles);
    // The course's row; none when it is not in the library (error set when
    // the query failed).
    static std::optional<Course> Find(const QByteArray& lid, const QByteArray& cid, QSqlError* error = nullptr);
    // A new course with its storage folder, opened just now; its content
    // comes with its refresh.
    static QSqlError Insert(const QByteArray& lid, const QByteArray& cid, const QString& path, qint64 last);
    // The moment the course was last opened (milliseconds since the epoch).
    static bool SetLast(const QByteArray& lid, const QByteArray& cid, qint64 last);
    static bool SetPath(const QByteArray& lid, const QByteArray& cid, const QString& path);
    // The item of the course the learner was shown last (its identifier).
    static bool SetItem(const QByteArray& lid, const QByteArray& cid, const QByteArray& item);
    // The course's documents as a refresh brought them (JSON texts) and the
    // moment of that refresh (milliseconds since the epoch).
    static bool SetContent(const QByteArray& lid, const QByteArray& cid, const QByteArray& info,
                           const QByteArray& data, qint64 sync);
    // The course's storage folder; empty when the course is not in the
    // library (or the query failed).
    static QString Path(const QByteArray& lid, const QByteArray& cid);
    // Only the course row goes (its last item with it); its files, downloads,
    // saved positions and progress rows stay.
    static bool Delete(const QByteArray& lid, const QByteArray& cid);
};
