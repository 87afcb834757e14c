#pragma once

#include "support/CourseServer.h"
#include "support/SideFixture.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class Win;
class WContent;

// What the main window's tests share: the side area's fixture (a database
// in the test's own folder, the configuration, the style), the course
// server with one course on it whose media it serves from the test media,
// the course's row in the library, and the steps of opening it.
class WinFixture {
public:
    // Call once per process, before any window exists.
    WinFixture();
    ~WinFixture();

    // lid and cid of the course.
    static const QByteArray& Lid();
    static const QByteArray& Cid();

    // Items of a course: a media item made from a test media file ("vid" or
    // "aud", its length, size and host mask), a text item, an exam item
    // (see ExamFixture) and a segment.
    static QJsonObject Media(const QString& file, const QString& title, bool audio = false);
    static QJsonObject Text(const QByteArray& id, const QString& title);

    // Puts the course on the server (its media files too) with these items
    // and user state; the library holds it with an empty storage folder and
    // no content of its own until it is opened.
    void Publish(const QJsonArray& items, const QJsonObject& userState = {});
    // An empty library, no rules on the server, empty log and reports, no
    // queued reports, the configuration's start values.
    void Reset();

    // Opens the course in the window and waits until the opening has ended
    // (false when it did not within the time).
    static bool Open(Win& window);
    // The row at a display position of the open course's content screen.
    static WContent* Row(Win& window, int index);
    // The position saved for an item (metas key 0); none without one.
    static std::optional<int> SavedPosition(const QByteArray& id);

    SideFixture& Side() { return side; }
    CourseServer& Server() { return *server; }
    QString Storage() const;

private:
    SideFixture side;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<QTemporaryDir> storage;
};
