#pragma once

#include "app/InputTable.h"
#include "app/PlayProgress.h"
#include "app/ViewingSpans.h"
#include "app/WinState.h"
#include "library/WMediaType.h"
#include "net/ReportQueue.h"
#include "store/CourseStore.h"
#include "store/ExamStore.h"

#include <QByteArray>
#include <QDir>
#include <QFrame>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Decoder;
class DownloadPlan;
class Platform;
class QGridLayout;
class QNetworkReply;
class QSizeGrip;
class QSqlError;
class WContent;
class WDialog;
class WExam;
class WMain;
class WMedia;
class WSide;

// The program's only top-level window: frameless and dark, the player area
// beside (or, in a narrow window, above) the side area. It owns the decoder
// and the connection to the application server, and every user command,
// whether it comes from a key, the mouse, a button or the desktop's media
// controls, ends in one of its operations.
class Win : public QFrame {
    Q_OBJECT

public:
    Win();
    ~Win() override;

    // −1 toggles, 0 pauses, 1 plays; whether the item now plays.
    bool Play(int mode);
    void Rate(int step);
    void Gain(int percent);
    void ToggleSide();
    // The decoder's position report (−1 a play starts, −2 the media ended);
    // play is the number of the play it belongs to.
    void Playing(int second, bool afterSeek, quint64 play);
    // The seek handle is dragged (WFoot::Scrubbed).
    void Scrub(int second, bool exact);
    void Failed(int kind, int code, const QString& text, quint64 play);
    // Adds an item of the open course to the download list; one that is
    // there already is not added again, and the learner is told so.
    void AddDownload(WMedia* item, int variant);
    // "Download All" of a segment (its index) or of a whole course (-1) of
    // the library: asks with what it takes and the free space of the drive,
    // then adds what is missing. Refused while an attempt runs; asked again
    // while the question is open, the open question comes forward.
    void DownloadAll(const QByteArray& lid, const QByteArray& cid, int segment);
    // Shows the database error dialog for a failed query; false when there was no error.
    bool DbError(const QSqlError& error);

    // Opens a course of the library; ignored while one is open or opening.
    // Continuing then shows the item of the course the learner was shown
    // last, as a click on its row would.
    void Course(const QByteArray& lid, const QByteArray& cid, bool continuing = false);
    // Ends an opening: kind 0 after success, else that error is shown.
    void Opened(int kind, int code, const QString& text);
    void CloseCourse();
    void Activate(WContent* item);
    void StopItem(bool keepArea, bool ending);
    void DeleteFiles(WMedia* item);
    // A course tile's "Delete Files", "Delete Course" and new storage
    // folder; each refused while that course is open or being opened.
    void DeleteCourseFiles(const QByteArray& lid, const QByteArray& cid);
    void DeleteCourse(const QByteArray& lid, const QByteArray& cid);
    void ChangeStorage(const QByteArray& lid, const QByteArray& cid, const QString& path);
    // Whether an exam is in progress (after showing the notice that says so).
    bool ExamActive();
    void ExamDone(WExam* exam, const QByteArray& result);
    // A report about the open course (n < 0), or a stored one (n = its id).
    void Upload(int n, const QByteArray& data, bool queueOnly);

    // Carries out what a key, a mouse button or the wheel asked for.
    void Perform(Command command);
    // A key of the window's key table; false when the table has no command for it.
    bool Key(int key);

    // The window has been closed (possibly before the event loop started).
    bool Closed() const { return closed; }
    // A course link from outside (the command line or a later start): brings
    // the window to the front and opens it (OpenLink); an empty link only
    // brings the window to the front.
    void Link(const QString& link);
    // Every course link, whatever brought it (the command line, a later
    // start, a drop, a paste): refused while an exam runs; kept while a
    // course is being opened or added and carried out after; otherwise the
    // open course is closed and the link's course added or opened.
    void OpenLink(const QString& link);

    WMain* Main() const { return main; }
    WSide* Side() const { return side; }
    Decoder* Engine() const { return decoder.get(); }
    QNetworkAccessManager& Network() { return network; }
    const WinState& State() const { return state; }
    bool CourseOpen() const { return state.CourseOpen(); }
    bool IsPlaying() const { return playing; }
    bool OnTop() const { return onTop; }
    // 1 narrow, 0 wide.
    int Narrow() const { return narrow; }
    const ViewingSpans& Viewing() const { return viewing; }
    const QJsonObject& UserState() const { return userState; }
    WContent* CurrentItem() const;
    WMedia* CurrentMedia() const;
    WExam* Gate() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Arrange();
    void ConnectDecoder();
    void ConnectControls();
    void ConnectSide();
    void ResizeDecoder(const QSize& size);
    bool PlayerEvent(QEvent* event);
    void Close();
    void ToggleOnTop();
    void ShowWindowState();
    void ShowRateNotice();
    void ReportState();
    void Started(WMedia* item, int width, int height, quint64 play);
    void Loading(double fraction, const QString& status, quint64 play);
    void Downloading(int seconds, quint64 play);
    void Refreshed(QNetworkReply* reply, const CourseStore::Course& row, int opening);
    void EndOpening(int opening);
    void FetchPictures(const QDir& pictures, const QString& cover, const QJsonArray& items);
    void StopMedia(const QByteArray& id, bool ending);
    void ExamRunning(bool on);
    void CheckExam(const QByteArray& examId, const std::function<void(int, int)>& done);
    void ShowNotice(const WinState::Notice& notice);
    void ShowHeldNotice();
    void HideSideFor(int kind);
    void OpenPendingLink();
    void ResumeAttempt();
    void Resume(const ExamStore::Attempt& attempt);
    void ContinueWith(const QByteArray& id);
    void Shown(const WContent* item);
    void KeepProgress();
    void ShowWatched(const QByteArray& id, const std::optional<WatchedSeconds>& seen);
    // The row of the open course's content screen that an item of the state
    // names; none when the screen no longer holds it.
    WContent* RowOf(const std::optional<WinState::Item>& item) const;
    static WinState::Item ItemOf(const WContent* row);
    bool AwaitRelease() const;
    bool TakeFile(const QByteArray& mid);
    void ResumeDownloads();
    bool RefuseHeld(const QByteArray& lid, const QByteArray& cid);
    void SettingChanged(const QString& key);
    void Restart();
    void ResetData();
    void AddAll(const QByteArray& lid, const QByteArray& cid, const DownloadPlan& plan, bool low);
    void Tell(const QString& message);

    bool onTop = false;
    bool dragging = false;
    bool playing = false;
    bool closed = false;
    int narrow = -1;
    QString courseTitle;
    QPoint dragPosition;
    QDir storage;
    QNetworkAccessManager network;
    ReportQueue reports{network};
    // What is on screen and what it belongs to; the open course's documents
    // below are its data.
    WinState state;
    QJsonObject userState;
    std::unique_ptr<Decoder> decoder;
    QSizeGrip* grip = nullptr;
    QGridLayout* grid = nullptr;
    WMain* main = nullptr;
    WSide* side = nullptr;
    ViewingSpans viewing;
    PlayProgress progress{reports};
    Platform* platform = nullptr;
    QPointer<WDialog> rateNotice;
    QPointer<WDialog> downloadQuestion;
    int timer = 0;
};
