#pragma once

#include "library/CourseProgress.h"
#include "store/CourseStore.h"

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class WDialog;
class WShare;

// A course tile of the course list: title, description, when its storage
// folder is missing or read-only a warning, and once the course has shown
// items, how many of them the learner has done, with "Continue" when it has
// a last item to go back to. A left click asks to open the course; a right
// click or a tap-and-hold opens its management menu. What the menu changes
// is asked of the main window with the course's identifiers, never done by
// the tile; its menu and confirmations close when the tile is hidden or goes
// with the course list.
class WCourse : public QWidget {
    Q_OBJECT

public:
    WCourse(const CourseStore::Tile& tile, const CourseProgress::Summary& progress, QWidget* parent = nullptr);
    ~WCourse() override;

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
    // Confirmed: the course's files are to be deleted, or the course.
    void DeleteFiles(const QByteArray& lid, const QByteArray& cid);
    void DeleteCourse(const QByteArray& lid, const QByteArray& cid);
    // A new storage folder was chosen for the course.
    void ChangeStorage(const QByteArray& lid, const QByteArray& cid, const QString& path);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SupportPage();
    void AskDownloadAll();
    void ShowStorage();
    void AskStorage();
    void ConfirmDeleteFiles();
    void ConfirmDeleteCourse();
    void CheckStorage();
    void AddProgress(const CourseProgress::Summary& progress);
    void Confirm(const QString& message, const QString& action, std::function<void()> confirmed);
    void ClosePopups();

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
    QPointer<QMenu> menu;
    QPointer<WDialog> confirmation;
};
