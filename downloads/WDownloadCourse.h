#pragma once

#include "downloads/DownloadTally.h"

#include <QWidget>

class BButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WShare;

// A course's group in the download list: its name, how far its downloads
// have come (bytes and items, with a line), a button that holds the
// course's downloads back or lets them go on, one that takes them all off
// the list, its rows, and a button that shows more of them when the list
// shows only the first ones.
class WDownloadCourse : public QWidget {
    Q_OBJECT

public:
    WDownloadCourse(const QString& name, QWidget* parent = nullptr);

    // Where the group's rows go, in order.
    QVBoxLayout* List() const { return list; }
    void SetFigures(const DownloadTally::Figures& figures);
    void SetPaused(bool paused);
    // How many of the course's rows are not shown; 0 hides the button.
    void SetMore(int count);

    QLabel* Name() const { return name; }
    QLabel* Figures() const { return figures; }
    WShare* ShareLine() const { return line; }
    BButton* PauseButton() const { return pause; }
    BButton* RemoveButton() const { return remove; }
    QPushButton* MoreButton() const { return more; }

signals:
    void Pause();
    void Remove();
    void More();

private:
    QLabel* name;
    QLabel* figures;
    WShare* line;
    BButton* pause;
    BButton* remove;
    QVBoxLayout* list;
    QPushButton* more;
};
