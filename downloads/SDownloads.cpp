#include "downloads/SDownloads.h"

#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/WDownload.h"
#include "library/StorageView.h"
#include "net/ServerAddress.h"
#include "store/CourseStore.h"

#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

SDownloads::SDownloads(QWidget* parent, DownloadQueue::Clock now) : WPane(parent), queue(std::move(now))
{
    Title()->setText(tr("Download List"));
    reset = AddHeaderButton(QStringLiteral("refresh"), tr("Reset Errors"));
    pause = AddHeaderButton(QStringLiteral("pause"), tr("Pause/Download"));
    help = AddHeaderButton(QStringLiteral("help"), tr("Downloads Help"));
    reset->hide();
    // Scheduled downloading is off until the settings hand over the window.
    pause->hide();
    pause->setIcon(QIcon(queue.PauseIcon()));

    off = Notice(tr("Downloads Off."));
    empty = Notice(tr("Downloads Empty."));
    Outer()->insertWidget(1, off);
    Outer()->insertWidget(2, empty);

    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(0);
    auto* holder = new QWidget(Content());
    list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(15);
    layout->addWidget(holder);
    layout->addStretch();

    for (const DownloadQueue::Row& row : queue.Rows())
        Append(row.id, row.name);
    empty->setVisible(queue.Rows().isEmpty());

    connect(reset, &QPushButton::clicked, &queue, &DownloadQueue::ResetErrors);
    connect(pause, &QPushButton::clicked, this, [this] { queue.SetPaused(!queue.Paused()); });
    connect(help, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(ServerAddress::Help(QStringLiteral("downloads")))); });
    connect(&queue, &DownloadQueue::Added, this, &SDownloads::Append);
    connect(&queue, &DownloadQueue::Removed, this, &SDownloads::Drop);
    connect(&queue, &DownloadQueue::Progressed, this, [this](qint64 id, int percent) {
        if (WDownload* row = Row(id))
            row->SetPercent(percent);
    });
    connect(&queue, &DownloadQueue::StatusChanged, this, [this](qint64 id, int status, int detail) {
        if (WDownload* row = Row(id))
            row->SetStatus(status, detail);
    });
    connect(&queue, &DownloadQueue::SpinnerChanged, this, [this](qint64 id, bool spinning) {
        if (WDownload* row = Row(id))
            row->SetSpinner(spinning ? 0 : 1);
    });
    connect(&queue, &DownloadQueue::EmptyChanged, empty, &QWidget::setVisible);
    connect(&queue, &DownloadQueue::OffChanged, this, [this](bool isOff) {
        off->setVisible(isOff);
        pause->setVisible(!isOff);
    });
    connect(&queue, &DownloadQueue::PauseIconChanged, this, [this](const QString& icon) { pause->setIcon(QIcon(icon)); });
    connect(&queue, &DownloadQueue::ResetErrorsChanged, reset, &QWidget::setVisible);
}

QLabel* SDownloads::Notice(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // A style sheet with a border sets the label's margins itself, so the
    // 15 pixels around the text are given as padding.
    label->setStyleSheet(QStringLiteral("background: %1; border-top: 1px solid %2; padding: 15px;")
                             .arg(QLatin1String(Theme::ColorNoticeBack), QLatin1String(Theme::ColorNoticeBorder)));
    return label;
}

void SDownloads::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low, qint64 size,
                     const QString& name)
{
    queue.Add(lid, cid, mid, low, size, name);
}

void SDownloads::SetWindow(int from, int till)
{
    queue.SetWindow(from, till);
}

void SDownloads::SetPaused(bool paused, const QByteArray& mid)
{
    queue.SetPaused(paused, mid);
}

void SDownloads::SetPlaying(const QByteArray& mid)
{
    queue.SetPlaying(mid);
}

QList<WDownload*> SDownloads::Rows() const
{
    QList<WDownload*> ordered;
    for (int index = 0; index < list->count(); ++index) {
        if (auto* row = qobject_cast<WDownload*>(list->itemAt(index)->widget()))
            ordered << row;
    }
    return ordered;
}

void SDownloads::Append(qint64 id, const QString& name)
{
    auto* row = new WDownload(id, name, list->parentWidget());
    list->addWidget(row);
    rows.insert(id, row);
    connect(row, &WDownload::Delete, &queue, &DownloadQueue::Remove);
    connect(row, &WDownload::OpenFolder, this, &SDownloads::ShowFolder);
}

void SDownloads::Drop(qint64 id)
{
    WDownload* row = rows.take(id);
    if (!row)
        return;
    row->hide();
    list->removeWidget(row);
    row->deleteLater();
}

void SDownloads::ShowFolder(qint64 id)
{
    for (const DownloadQueue::Row& row : queue.Rows()) {
        if (row.id != id)
            continue;
        if (const auto course = CourseStore::Find(row.lid, row.cid)) {
            StorageView::Show(window(), course->path);
            return;
        }
        auto* dialog = new WDialog(window());
        dialog->AddButton(tr("Close"), nullptr);
        dialog->SetText(tr("Course Gone."), true);
        return;
    }
}
