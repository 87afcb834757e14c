#pragma once

#include "library/CourseProgress.h"
#include "library/MediaMenu.h"
#include "library/WMediaType.h"
#include "library/WSPane.h"
#include "store/ProgressStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QVector>
#include <functional>
#include <memory>

class BButton;
class CourseContent;
class WContent;
class WMedia;
class WSearch;
class WSegment;

// The content screen of the open course: its segments and item rows, built
// from the course documents, with what the learner has done of them. It
// shows and forwards; what a click does is item activation's decision. The
// rows of a segment are made when the segment first opens or a row of it is
// asked for.
class SCourse : public WSPane {
    Q_OBJECT

public:
    explicit SCourse(QWidget* parent = nullptr);

    // Builds the screen of a course (the previous rows are deleted later)
    // and shows it; done holds the course's progress rows, listed tells
    // which of its files the download list holds.
    void Load(const QDir& folder, const QJsonObject& info, const QJsonArray& items, const QJsonObject& userState,
              const QVector<ProgressStore::Item>& done = {}, MediaMenu::Listed listed = {});
    // How many item rows the course shows.
    int RowCount() const { return rows.size(); }
    // The row of a display position (0-based), made now if needed.
    WContent* Row(int index);
    // The display position of the item with this identifier; -1 when the
    // course has none.
    int IndexOf(const QByteArray& id) const;
    // Every item row in display order (all made now).
    const QVector<WContent*>& Rows();
    // The segments, in display order.
    const QVector<WSegment*>& Segments() const { return segments; }

    // What the learner has done of an item since the screen was built: its
    // row and its segment's heading show it. An item the screen does not
    // show changes nothing.
    void Watched(const QByteArray& id, const WatchedSeconds& seen);
    void Opened(const QByteArray& id);
    void Passed(const QByteArray& id);
    const CourseProgress& Progress() const { return progress; }

    void Search(const QString& query) override;
    // The header's "Download All" (shown while the course has media items).
    BButton* DownloadButton() const { return download; }

signals:
    // A row asks to be activated.
    void Activate(WContent* row);
    void AddDownload(WMedia* item, int variant);
    // "Download All" of a segment (its index) or of the whole course (-1).
    void DownloadAll(int segment);
    void DeleteFiles(WMedia* item);

private:
    WContent* MakeRow(int index, QWidget* parent, WSegment* holder);
    void ShowProgress(int index);
    void ShowCount(int segment);
    // Changes what is done of the row of an item, and shows it.
    void Change(const QByteArray& id, const std::function<void(int row)>& change);

    BButton* download;
    std::shared_ptr<const CourseContent> content;
    CourseProgress progress;
    QDir folder;
    MediaMenu::Listed listed;
    QVector<WContent*> rows;
    QVector<WSegment*> segments;
    QVector<WSearch*> topLevel;
};
