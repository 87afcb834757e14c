#pragma once

#include "library/CourseProgress.h"
#include "store/CourseStore.h"

#include <QVector>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class WShare;

// A course tile of the course list: title, description, when its storage
// folder is missing or read-only a warning, and once the course has shown
// items, how many of them the learner has done, with "Continue" when it has
// a last item to go back to. A left click asks to open the course; a right
// click or a tap-and-hold opens its management menu.
class WCourse : public QWidget {
    Q_OBJECT

public:
    WCourse(const CourseStore::Tile& tile, const CourseProgress::Summary& progress, QWidget* parent = nullptr);

    const QByteArray& Lid() const { return lid; }
    const QByteArray& Cid() const { return cid; }
    const QString& Path() const { return path; }
    const QString& SearchTitle() const { return searchTitle; }
    const QString& SearchDescription() const { return searchDescription; }
    // The storage warning; hidden while the folder can be written.
    QLabel* Warning() const { return warning; }
    // The share done, its count and "Continue"; none while the course shows
    // no items (or, for "Continue", has no last item among them).
    WShare* ShareLine() const { return line; }
    QLabel* Count() const { return count; }
    QPushButton* ContinueButton() const { return continueButton; }

    // Opens the management menu at a global point and runs it.
    void Menu(const QPoint& point);
    // The menu's entries; the caller owns it.
    QMenu* BuildMenu();

signals:
    void Open(const QByteArray& lid, const QByteArray& cid);
    // The course is to be opened at the item the learner was shown last.
    void Continue(const QByteArray& lid, const QByteArray& cid);
    // "Download All" of the course.
    void DownloadAll(const QByteArray& lid, const QByteArray& cid);
    // The course row is gone from the library.
    void Deleted();
    // The files of these media items of the course are about to be deleted:
    // whatever writes them lets go of them before the emit returns.
    void DeletingFiles(const QByteArray& lid, const QByteArray& cid, const QVector<QByteArray>& mids);

protected:
    bool event(QEvent* event) override;

private:
    void SupportPage();
    void AskDownloadAll();
    void ShowStorage();
    void ChangeStorage();
    void ConfirmDeleteFiles();
    void DeleteFiles();
    void ConfirmDeleteCourse();
    void CheckStorage();
    void AddProgress(const CourseProgress::Summary& progress);
    void Confirm(const QString& message, const QString& action, std::function<void()> confirmed);

    QByteArray lid;
    QByteArray cid;
    QString path;
    // The title as the tool tip and the confirmations show it.
    QString lowerTitle;
    // The folded copies that search matches against.
    QString searchTitle;
    QString searchDescription;
    QLabel* warning;
    WShare* line = nullptr;
    QLabel* count = nullptr;
    QPushButton* continueButton = nullptr;
};
