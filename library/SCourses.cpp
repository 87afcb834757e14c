/*
 * Fills the course list from the store and passes on what its tiles ask for. Load reads the tiles
 * with CourseStore::Tiles and makes a WCourse for each, giving it the progress that Summary works
 * out from the course's documents and stored progress rows. The tiles' signals are connected
 * straight to this screen's signals of the same name, so opening, downloading and deleting are
 * left to whoever listens. Search then filters the tiles that Load placed in the content.
 */
#include "library/SCourses.h"

#include "app/look/AccessRoles.h"
#include "controls/BButton.h"
#include "library/CourseContent.h"
#include "library/CourseProgress.h"
#include "library/SearchFilter.h"
#include "library/WCourse.h"
#include "store/ProgressStore.h"
#include "store/UserStates.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>

SCourses::SCourses(QWidget* parent) : WSPane(parent)
{
    Title()->setText(tr("Courses List"));
    Back()->hide();
    add = AddHeaderButton(QStringLiteral("add"), tr("Add Course"));
    downloads = AddHeaderButton(QStringLiteral("download"), tr("Scheduled Downloads"));
    settings = AddHeaderButton(QStringLiteral("setting"), tr("Settings"));
    connect(add, &QPushButton::clicked, this, &SCourses::AddCourse);
    connect(downloads, &QPushButton::clicked, this, &SCourses::Downloads);
    connect(settings, &QPushButton::clicked, this, &SCourses::Settings);
}

bool SCourses::Load()
{
    ResetSearch();
    QWidget* content = NewContent();
    // The role is set before Built is called, so that it is already in place there.
    content->setProperty(AccessRoles::Role, int(QAccessible::List));
    AccessRoles::Built(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(15);
    QVector<CourseStore::Tile> tiles;
    const QSqlError error = CourseStore::Tiles(tiles);
    if (error.type() != QSqlError::NoError) {
        emit DbFailed(error);
        return false;
    }
    for (const CourseStore::Tile& tile : qAsConst(tiles)) {
        // The content widget must be the direct parent: Search looks no deeper.
        auto* course = new WCourse(tile, Summary(tile), content);
        connect(course, &WCourse::Open, this, &SCourses::Open);
        connect(course, &WCourse::Continue, this, &SCourses::Continue);
        connect(course, &WCourse::DownloadAll, this, &SCourses::DownloadAll);
        connect(course, &WCourse::DeleteFiles, this, &SCourses::DeleteFiles);
        connect(course, &WCourse::DeleteCourse, this, &SCourses::DeleteCourse);
        connect(course, &WCourse::ChangeStorage, this, &SCourses::ChangeStorage);
        layout->addWidget(course);
    }
    // An empty library gives false without DbFailed, which is how a caller tells it from a failed
    // read.
    if (tiles.isEmpty())
        return false;
    layout->addStretch();
    show();
    // Waiting events are delivered before the screen is enabled: if it was disabled, a click made
    // meanwhile meets a disabled tile, which ignores it.
    QCoreApplication::processEvents();
    setEnabled(true);
    return true;
}

// What the course's content screen would count as done of it.
CourseProgress::Summary SCourses::Summary(const CourseStore::Tile& tile)
{
    // Data that does not parse as a JSON array counts as an empty one.
    const CourseContent content = CourseContent::Parse(QDir(tile.path), QJsonDocument::fromJson(tile.data).array(),
                                                       UserStates::Load(tile.lid));
    return CourseProgress::Of(content, ProgressStore::Course(tile.lid, tile.cid), tile.item);
}

void SCourses::Search(const QString& query)
{
    // The tiles hold folded search copies, so the query must arrive folded too. Tiles are hidden,
    // not removed, and an empty query brings them all back.
    for (WCourse* tile : Content()->findChildren<WCourse*>(QString(), Qt::FindDirectChildrenOnly))
        tile->setVisible(SearchFilter::Matches(query, tile->SearchTitle(), tile->SearchDescription()));
}
