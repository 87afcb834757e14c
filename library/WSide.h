#pragma once

#include "library/WMediaType.h"
#include "store/ProgressStore.h"

#include <QByteArray>
#include <QDir>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>

class CourseAdder;
class QNetworkAccessManager;
class SCourse;
class SCourses;
class SDownloads;
class SSettings;
class SWelcome;
class WContent;
class WMedia;

// The side area: the fixed-width column of the main window that shows one
// screen at a time: the course list (or, with an empty library, the welcome
// screen), the download list, the settings and the open course's content.
// It switches between them itself; everything that reaches beyond the side
// area is reported to the main window by a signal.
class WSide : public QFrame {
    Q_OBJECT

public:
    // First step: the course list, loaded. network serves the check of a
    // course link.
    explicit WSide(QNetworkAccessManager& network, QWidget* parent = nullptr);
    // Second step: the download list, the settings and the content screen.
    void Build();

    SCourses* Courses() const { return courses; }
    SWelcome* Welcome() const { return welcome; }
    SDownloads* Downloads() const { return downloads; }
    SSettings* Settings() const { return settings; }
    SCourse* Course() const { return course; }

    // Hides every screen and shows the course list again, rebuilt (the
    // welcome screen when the library is empty).
    void ShowCourses();
    void ShowDownloads();
    void ShowSettings();
    // Replaces the course list by the content screen of a course (done:
    // its progress rows).
    void OpenCourse(const QByteArray& lid, const QByteArray& cid, const QDir& folder, const QJsonObject& info,
                    const QJsonArray& items, const QJsonObject& userState,
                    const QVector<ProgressStore::Item>& done = {});
    // Asks for a course link; the link goes to the main window (LinkGiven).
    void AskCourseLink();
    // Adds the course of a link, or opens it when it is in the library.
    void AddCourse(const QString& link);
    // A link is being checked with the server (and its course added).
    bool AddingCourse() const;

signals:
    // A course tile or a newly added course asks to be opened.
    void Open(const QByteArray& lid, const QByteArray& cid);
    // A course tile's "Continue": the course is to be opened at its last item.
    void Continue(const QByteArray& lid, const QByteArray& cid);
    // A course link was pasted or dropped here.
    void LinkGiven(const QString& link);
    // Adding a course from its link begins (true) or has ended.
    void Adding(bool busy);
    // The content screen's back button: the course is to be closed.
    void CloseCourse();
    void Activate(WContent* row);
    void AddDownload(WMedia* item, int variant);
    // "Download All" of a course of the library (a tile's menu).
    void DownloadAll(const QByteArray& lid, const QByteArray& cid);
    // "Download All" of a segment of the open course (its index) or of the
    // whole open course (-1).
    void DownloadOpen(int segment);
    void DeleteFiles(WMedia* item);
    // A course tile's confirmed "Delete Files" and "Delete Course", and its
    // chosen storage folder.
    void DeleteCourseFiles(const QByteArray& lid, const QByteArray& cid);
    void DeleteCourse(const QByteArray& lid, const QByteArray& cid);
    void ChangeStorage(const QByteArray& lid, const QByteArray& cid, const QString& path);
    // The main area is to return to its logo view (before the download list
    // or the settings are shown).
    void Logo();
    void DbFailed(const QSqlError& error);
    // A setting was stored (its configuration key).
    void SettingChanged(const QString& key);
    // The user wants the program restarted (the language changed).
    void Restart();
    // The user confirmed deleting the database.
    void ResetDatabase();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void HideAll();
    void HideCourses();
    void Failed(const QString& message);
    void SetBusy(bool busy);

    SCourses* courses;
    SWelcome* welcome;
    SDownloads* downloads = nullptr;
    SSettings* settings = nullptr;
    SCourse* course = nullptr;
    CourseAdder* adder;
};
