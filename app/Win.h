#pragma once

#include "app/InputTable.h"
#include "app/ViewingSpans.h"
#include "library/WMediaType.h"
#include "net/ReportQueue.h"
#include "store/CourseStore.h"

#include <QByteArray>
#include <QDir>
#include <QFrame>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPoint>
#include <QPointer>
#include <memory>

class Decoder;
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
    // The decoder's position report (−1 a play starts, −2 the media ended).
    void Playing(int second, bool afterSeek);
    void Failed(int kind, int code, const QString& text);
    void AddDownload(WMedia* item, int variant);
    // Shows the database error dialog for a failed query; false when there was no error.
    bool DbError(const QSqlError& error);

    // Opens a course of the library; ignored while one is open or opening.
    void Course(const QByteArray& lid, const QByteArray& cid, bool unused = false);
    // Ends an opening: kind 0 after success, else that error is shown.
    void Opened(int kind, int code, const QString& text);
    void CloseCourse();
    void Activate(WContent* item);
    void StopItem(bool keepArea, bool ending);
    void DeleteFiles(WMedia* item);
    // Whether an exam is in progress (after showing the notice that says so).
    bool ExamActive();
    void ExamDone(WExam* exam, const QByteArray& result);
    // A report about the open course (n < 0), or a stored one (n = its id).
    void Upload(int n, const QByteArray& data, bool queueOnly);

    // Carries out what a key, a mouse button or the wheel asked for.
    void Perform(Command command);

    // The window has been closed (possibly before the event loop started).
    bool Closed() const { return closed; }
    // A course link from outside (the command line or a later start): brings
    // the window to the front and adds or opens the course, in place of the
    // open one; an empty link only brings the window to the front.
    void Link(const QString& link);

    WMain* Main() const { return main; }
    WSide* Side() const { return side; }
    Decoder* Engine() const { return decoder.get(); }
    QNetworkAccessManager& Network() { return network; }
    bool CourseOpen() const { return courseOpen; }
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
    void Started(WMedia* item, int width, int height);
    bool Reporting() const;
    void Refreshed(QNetworkReply* reply, const CourseStore::Course& row);
    void EndOpening();
    void ShowCoursePicture(const QDir& pictures, const QString& name);
    void StopMedia(WMedia* media, bool ending);
    void AwaitRelease() const;
    void SettingChanged(const QString& key);
    void Restart();
    void ResetData();

    bool onTop = false;
    bool dragging = false;
    bool courseOpen = false;
    bool playing = false;
    bool closed = false;
    int narrow = -1;
    QString courseTitle;
    QPoint dragPosition;
    QDir storage;
    QNetworkAccessManager network;
    ReportQueue reports{network};
    QByteArray lid;
    QByteArray cid;
    QJsonObject userState;
    std::unique_ptr<Decoder> decoder;
    // Rows belong to the content screen, which deletes them when it loads
    // another course: the window only ever holds guarded pointers to them.
    QPointer<WContent> currentItem;
    QPointer<WMedia> currentMedia;
    QPointer<WExam> gate;
    // The item whose play the decoder last said it started; reports of any
    // other play still on their way are not this item's.
    WMedia* started = nullptr;
    QSizeGrip* grip = nullptr;
    QGridLayout* grid = nullptr;
    WMain* main = nullptr;
    WSide* side = nullptr;
    ViewingSpans viewing;
    Platform* platform = nullptr;
    QPointer<WDialog> rateNotice;
    int timer = 0;
    // Counts openings, so that a picture that arrives late knows whether its
    // course is still the open one.
    int openings = 0;
    int pictureShown = 0;
};
