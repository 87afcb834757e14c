#include "library/WCourse.h"

#include "app/look/AccessRoles.h"
#include "app/look/Elision.h"
#include "app/look/WDialog.h"
#include "library/CourseContent.h"
#include "library/CourseFiles.h"
#include "library/DeleteFailure.h"
#include "library/FolderChoice.h"
#include "library/RowPress.h"
#include "library/RowText.h"
#include "library/SearchFold.h"
#include "library/StorageView.h"
#include "library/WAction.h"
#include "library/WShare.h"
#include "net/ServerAddress.h"
#include "store/ProgressStore.h"
#include "store/Transaction.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

WCourse::WCourse(const CourseStore::Tile& tile, const CourseProgress::Summary& progress, QWidget* parent)
    : QWidget(parent), lid(tile.lid), cid(tile.cid), path(tile.path)
{
    setObjectName(QStringLiteral("course"));
    grabGesture(Qt::TapAndHoldGesture);
    setFocusPolicy(Qt::TabFocus);
    const QJsonObject info = QJsonDocument::fromJson(tile.info).object();
    const QString name = info.value(QLatin1String("name")).toString();
    const QString description = info.value(QLatin1String("desc")).toString();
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
    CheckStorage();
    AddProgress(progress);
    AccessRoles::Built(this);
}

void WCourse::AddProgress(const CourseProgress::Summary& progress)
{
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
    const auto add = [this, menu](const QString& text, void (WCourse::*action)()) {
        auto* entry = new WAction(text, menu);
        connect(entry, &QAction::triggered, this, action);
        menu->addAction(entry);
    };
    add(tr("Support Page"), &WCourse::SupportPage);
    add(tr("Download All"), &WCourse::AskDownloadAll);
    add(tr("Show Storage Location"), &WCourse::ShowStorage);
    add(tr("Change Storage Location"), &WCourse::ChangeStorage);
    add(tr("Delete Files"), &WCourse::ConfirmDeleteFiles);
    add(tr("Delete Course"), &WCourse::ConfirmDeleteCourse);
    return menu;
}

void WCourse::Menu(const QPoint& point)
{
    QMenu* menu = BuildMenu();
    menu->exec(point);
    menu->deleteLater();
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

void WCourse::ChangeStorage()
{
    const QString chosen = FolderChoice::Ask(window(), tr("Choose New Location"), path);
    if (chosen.isEmpty())
        return;
    // Files are not moved; the tile keeps the new folder even when the
    // update fails, as the user sees it chosen.
    path = chosen;
    CourseStore::SetPath(lid, cid, path);
    CheckStorage();
}

void WCourse::Confirm(const QString& message, const QString& action, std::function<void()> confirmed)
{
    auto* dialog = new WDialog(window());
    dialog->AddButton(tr("Cancel"), nullptr);
    dialog->AddButton(action, std::move(confirmed));
    dialog->SetText(message, true);
}

void WCourse::ConfirmDeleteFiles()
{
    Confirm(tr("Delete %1 Files?").arg(lowerTitle.toHtmlEscaped()), tr("Delete Files"), [this] { DeleteFiles(); });
}

void WCourse::DeleteFiles()
{
    QJsonObject info;
    QJsonArray items;
    if (const auto course = CourseStore::Find(lid, cid)) {
        info = QJsonDocument::fromJson(course->info).object();
        items = QJsonDocument::fromJson(course->data).array();
    }
    const QVector<QByteArray> media = CourseContent::MediaIds(items);
    emit DeletingFiles(lid, cid, media);
    DeleteFailure::Show(window(), CourseFiles::Delete(path, media, CourseFiles::Pictures(info, items)));
}

void WCourse::ConfirmDeleteCourse()
{
    Confirm(tr("Delete %1 Course?").arg(lowerTitle.toHtmlEscaped()), tr("Delete Course"), [this] {
        // What the learner did of the course goes with it; its files stay.
        Transaction deleting;
        CourseStore::Delete(lid, cid);
        ProgressStore::Forget(lid, cid);
        deleting.Commit();
        emit Deleted();
    });
}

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
    return true;
}
