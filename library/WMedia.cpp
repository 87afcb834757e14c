#include "library/WMedia.h"

#include "app/config/Config.h"
#include "app/look/WDialog.h"
#include "library/MediaMenu.h"
#include "library/RowPress.h"
#include "library/WAction.h"

#include <QMenu>

WMedia::WMedia(const ContentRow& row, const QDir& folder, MediaMenu::Listed listed, QWidget* parent)
    : WContent(row, parent), folder(folder), listed(std::move(listed))
{
    grabGesture(Qt::TapAndHoldGesture);
}

QMenu* WMedia::BuildMenu()
{
    const MediaMenu::Entries entries = MediaMenu::For(Row().media, folder, Config::Get().lowComplexity, listed);
    if (!entries.add && !entries.remove)
        return nullptr;
    auto* menu = new QMenu(this);
    if (entries.add) {
        auto* add = new WAction(tr("Add to Download List"), menu);
        connect(add, &QAction::triggered, this, [this, variant = entries.variant] { emit AddDownload(this, variant); });
        menu->addAction(add);
    }
    if (entries.remove) {
        auto* remove = new WAction(tr("Delete File"), menu);
        connect(remove, &QAction::triggered, this, &WMedia::ConfirmDelete);
        menu->addAction(remove);
    }
    return menu;
}

void WMedia::Menu(const QPoint& point)
{
    QMenu* menu = BuildMenu();
    if (!menu)
        return;
    menu->exec(point);
    menu->deleteLater();
}

void WMedia::ConfirmDelete()
{
    auto* dialog = new WDialog(this);
    dialog->AddButton(tr("Cancel"), nullptr);
    dialog->AddButton(tr("Delete File"), [this] { emit DeleteFiles(this); });
    dialog->SetText(tr("Delete %1 File?").arg(Row().title.toHtmlEscaped()), true);
}

bool WMedia::event(QEvent* event)
{
    if (!isEnabled())
        return WContent::event(event);
    const RowPress press = RowPress::Read(event, *this);
    if (!press.handled)
        return WContent::event(event);
    if (press.kind == RowPress::Open)
        emit Clicked(this);
    else if (press.kind == RowPress::Menu)
        Menu(press.point);
    return true;
}
