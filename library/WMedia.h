#pragma once

#include "library/WContent.h"
#include "library/MediaMenu.h"
#include "library/WMediaType.h"

#include <QDir>

class QMenu;

// A media item row (video or audio). Besides activation it has a menu that
// queues the item for scheduled download or deletes its files.
class WMedia : public WContent {
    Q_OBJECT

public:
    explicit WMedia(const ContentRow& row, const QDir& folder = QDir(), MediaMenu::Listed listed = {},
                    QWidget* parent = nullptr);

    // The course's storage folder, where the item's files live.
    const QDir& Folder() const { return folder; }
    // Opens the menu at a global point; nothing when it has no entry.
    void Menu(const QPoint& point);
    // The menu's entries as they stand now; the caller owns it (null when
    // there is nothing to offer).
    QMenu* BuildMenu();

signals:
    // variant: 0 the normal file, 1 the low-complexity one.
    void AddDownload(WMedia* item, int variant);
    // The user confirmed deleting the item's files.
    void DeleteFiles(WMedia* item);

protected:
    bool event(QEvent* event) override;

private:
    void ConfirmDelete();

    QDir folder;
    MediaMenu::Listed listed;
};
