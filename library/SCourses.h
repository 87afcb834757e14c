#pragma once

#include "library/CourseProgress.h"
#include "library/WSPane.h"
#include "store/CourseStore.h"

#include <QByteArray>
#include <QSqlError>
#include <QVector>

class BButton;

// The course list: a tile per course of the library, most recently opened
// first, each with what the learner has done of it. Its header leads to
// adding a course, the download list and the settings.
class SCourses : public WSPane {
    Q_OBJECT

public:
    explicit SCourses(QWidget* parent = nullptr);

    // Rebuilds the tiles and shows the list; false (the list hidden) when
    // the library is empty or cannot be read (DbFailed tells which error).
    bool Load();
    void Search(const QString& query) override;

    BButton* AddButton() const { return add; }
    BButton* DownloadsButton() const { return downloads; }
    BButton* SettingsButton() const { return settings; }

signals:
    void Open(const QByteArray& lid, const QByteArray& cid);
    // See WCourse::Continue.
    void Continue(const QByteArray& lid, const QByteArray& cid);
    // See WCourse::DownloadAll.
    void DownloadAll(const QByteArray& lid, const QByteArray& cid);
    void AddCourse();
    void Downloads();
    void Settings();
    // See WCourse::DeleteFiles, DeleteCourse and ChangeStorage.
    void DeleteFiles(const QByteArray& lid, const QByteArray& cid);
    void DeleteCourse(const QByteArray& lid, const QByteArray& cid);
    void ChangeStorage(const QByteArray& lid, const QByteArray& cid, const QString& path);
    void DbFailed(const QSqlError& error);

private:
    static CourseProgress::Summary Summary(const CourseStore::Tile& tile);

    BButton* add;
    BButton* downloads;
    BButton* settings;
};
