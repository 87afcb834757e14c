/*
 * Shows one course as a tile and turns presses and menu choices into signals that carry its lid
 * and cid. The constructor reads the name and description from the course's JSON, then adds the
 * storage warning and the progress row. Input arrives in event, where RowPress decides between
 * opening the course and running the menu, whose entries call the methods that ask, confirm or
 * show. Menus and choosers run while other code may remove the tile, so the code after them checks
 * what still exists.
 */
#include "library/WCourse.h"

#include "app/look/AccessRoles.h"
#include "app/look/Elision.h"
#include "app/look/WDialog.h"
#include "library/FolderChoice.h"
#include "library/RowPress.h"
#include "library/RowText.h"
#include "library/SearchFold.h"
#include "library/StorageView.h"
#include "library/WAction.h"
#include "library/WShare.h"
#include "net/ServerAddress.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

WCourse::WCourse(const CourseStore::Tile& tile, const CourseProgress::Summary& progress, QWidget* parent)
    : QWidget(parent), lid(tile.lid), cid(tile.cid), path(tile.path)
{
    setObjectName(QStringLiteral("course"));
    // Qt delivers tap-and-hold to event() only for widgets that have asked for it.
    grabGesture(Qt::TapAndHoldGesture);
    setFocusPolicy(Qt::TabFocus);
    // Information that does not parse gives an empty object, hence an empty name and description.
    // The title and the accessible name then fall back to cid in hex, but the search copies stay
    // empty, so a search with any text in it hides the tile.
    const QJsonObject info = QJsonDocument::fromJson(tile.info).object();
    const QString name = info.value(QLatin1String("name")).toString();
    const QString description = info.value(QLatin1String("desc")).toString();
    // Serves the tooltip and the confirmation texts; searching uses the folded copies instead.
    lowerTitle = name.toLower();
    setAccessibleName(name.isEmpty() ? QString::fromLatin1(cid.toHex()) : name);
    searchTitle = SearchFold::Fold(name);
    searchDescription = SearchFold::Fold(description);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // A course whose information is unreadable still needs something to click.
    auto* title = new QLabel(RowText::Mark() + Elision::Elide(name.isEmpty() ? QString::fromLatin1(cid.toHex()) : name),
                             this);
    title->setObjectName(QStringLiteral("name"));
    title->setCursor(Qt::PointingHandCursor);
    title->setToolTip(lowerTitle);
    auto* text = new QLabel(RowText::Block(description, RowText::LeftToRight()), this);
    text->setObjectName(QStringLiteral("desc"));
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setContentsMargins(0, 0, 0, 0);
    text->setOpenExternalLinks(true);
    text->setWordWrap(true);
    warning = new QLabel(this);
    warning->setObjectName(QStringLiteral("error"));
    warning->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(warning);
    // CheckStorage writes to the warning label, so it has to come after the label is made.
    // AddProgress appends to the layout, which puts its row at the bottom.
    CheckStorage();
    AddProgress(progress);
    AccessRoles::Built(this);
}

// The confirmation is a child of the window, not of the tile, so it would stay open if the tile
// did not take it along.
WCourse::~WCourse()
{
    ClosePopups();
}

// Whatever the tile asked stays with the tile: nothing acts for a course
// list that is no longer on screen.
void WCourse::ClosePopups()
{
    // Closing the menu ends the exec that Menu() is waiting in.
    if (menu)
        menu->close();
    // Deleted later rather than at once, because this may run from within the dialog's own button,
    // when the confirmed action hides or removes the tile.
    if (confirmation) {
        confirmation->hide();
        confirmation->deleteLater();
    }
    confirmation = nullptr;
}

// Qt also sends this when a parent is hidden, so leaving the list closes the popups just as
// filtering the tile out does.
void WCourse::hideEvent(QHideEvent* event)
{
    ClosePopups();
    QWidget::hideEvent(event);
}

void WCourse::AddProgress(const CourseProgress::Summary& progress)
{
    // A course with nothing to count gets no row at all, not even a Continue button.
    if (progress.count.total == 0)
        return;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    line = new WShare(this);
    line->setFixedHeight(3);
    line->SetShare(progress.count.Share());
    count = new QLabel(RowText::Count(progress.count.done, progress.count.total), this);
    count->setObjectName(QStringLiteral("count"));
    row->addWidget(line, 1);
    row->addWidget(count);
    if (progress.continues) {
        continueButton = new QPushButton(tr("Continue"), this);
        continueButton->setCursor(Qt::PointingHandCursor);
        // Reached with Tab from its tile; Space on it still plays and pauses
        // what it started, as on any button of the side area.
        continueButton->setFocusPolicy(Qt::TabFocus);
        connect(continueButton, &QPushButton::clicked, this, [this] { emit Continue(lid, cid); });
        // Without it, the interface Qt may have made while the button was
        // being built is a plain widget's: no name, no button role, and the
        // keyboard would not press it.
        AccessRoles::Built(continueButton);
        row->addWidget(continueButton);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// A path that is empty or names something other than a folder counts as missing, and this is
// tested before write access. Visibility follows the problem text and not the label's, which also
// holds the mark. Both are set on each call, so calling again clears a warning that no longer
// applies.
void WCourse::CheckStorage()
{
    const QFileInfo folder(path);
    QString problem;
    if (path.isEmpty() || !folder.isDir())
        problem = tr("Storage Missing.");
    else if (!folder.isWritable())
        problem = tr("Storage Read Only.");
    warning->setText(RowText::Mark() + problem);
    warning->setVisible(!problem.isEmpty());
}

QMenu* WCourse::BuildMenu()
{
    auto* menu = new QMenu(this);
    // The menu owns its entries, so they go when it goes. The tile is the receiver of the
    // connection, so an entry cannot call a tile that has been destroyed.
    const auto add = [this, menu](const QString& text, void (WCourse::*action)()) {
        auto* entry = new WAction(text, menu);
        connect(entry, &QAction::triggered, this, action);
        menu->addAction(entry);
    };
    add(tr("Support Page"), &WCourse::SupportPage);
    add(tr("Download All"), &WCourse::AskDownloadAll);
    add(tr("Show Storage Location"), &WCourse::ShowStorage);
    add(tr("Change Storage Location"), &WCourse::AskStorage);
    add(tr("Delete Files"), &WCourse::ConfirmDeleteFiles);
    add(tr("Delete Course"), &WCourse::ConfirmDeleteCourse);
    return menu;
}

void WCourse::Menu(const QPoint& point)
{
    // A local guarded pointer is needed besides the member: if the tile is destroyed during exec,
    // the member is gone with it, while this copy simply turns null.
    const QPointer<QMenu> open = BuildMenu();
    menu = open;
    open->exec(point);
    // The tile, and the menu with it, may have gone while the menu ran.
    if (open)
        open->deleteLater();
}

void WCourse::AskDownloadAll()
{
    emit DownloadAll(lid, cid);
}

void WCourse::SupportPage()
{
    QDesktopServices::openUrl(QUrl(ServerAddress::Support(lid, cid)));
}

void WCourse::ShowStorage()
{
    StorageView::Show(window(), path);
}

// An empty choice changes nothing. After the chooser, self must be tested before isVisible(),
// which is a call on the tile itself; a tile that was merely hidden emits nothing either.
void WCourse::AskStorage()
{
    const QPointer<WCourse> self(this);
    const QString chosen = FolderChoice::Ask(window(), tr("Choose New Location"), path);
    // The tile may have gone with the list while the chooser was open.
    if (chosen.isEmpty() || !self || !isVisible())
        return;
    emit ChangeStorage(lid, cid, chosen);
}

// One confirmation at a time: a new one takes the place of the last.
void WCourse::Confirm(const QString& message, const QString& action, std::function<void()> confirmed)
{
    ClosePopups();
    confirmation = new WDialog(window());
    confirmation->AddButton(tr("Cancel"), nullptr);
    confirmation->AddButton(action, std::move(confirmed));
    confirmation->SetText(message, true);
}

void WCourse::ConfirmDeleteFiles()
{
    // The name comes from the course's information and is escaped so that markup in it shows as
    // plain characters. The action holds a guarded pointer, so confirming after the tile has gone
    // does nothing.
    Confirm(tr("Delete %1 Files?").arg(lowerTitle.toHtmlEscaped()), tr("Delete Files"),
            [self = QPointer<WCourse>(this)] {
                if (self)
                    emit self->DeleteFiles(self->lid, self->cid);
            });
}

void WCourse::ConfirmDeleteCourse()
{
    Confirm(tr("Delete %1 Course?").arg(lowerTitle.toHtmlEscaped()), tr("Delete Course"),
            [self = QPointer<WCourse>(this)] {
                if (self)
                    emit self->DeleteCourse(self->lid, self->cid);
            });
}

// A disabled tile skips RowPress and so neither opens nor shows its menu. Input that RowPress does
// not claim goes on to the default handling, which Tab and painting depend on.
bool WCourse::event(QEvent* event)
{
    if (!isEnabled())
        return QWidget::event(event);
    const RowPress press = RowPress::Read(event, *this);
    if (!press.handled)
        return QWidget::event(event);
    if (press.kind == RowPress::Open)
        emit Open(lid, cid);
    else if (press.kind == RowPress::Menu)
        Menu(press.point);
    // Menu() may return after the tile has been destroyed, so nothing from there to the return may
    // touch a member. Returning true also stops a handled press from reaching the parent.
    return true;
}
