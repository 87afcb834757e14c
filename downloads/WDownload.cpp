/*
 * Draws one entry of the download list and turns its buttons and keys into signals that carry the
 * entry's id. The right end shows a spinner or an error icon, each made on first use. SetStatus
 * goes through SetSpinner, which hides the icon, so the two are not shown working at once.
 */
#include "downloads/WDownload.h"

#include "app/look/AccessRoles.h"
#include "app/look/Theme.h"
#include "controls/BButton.h"
#include "downloads/DownloadStatus.h"
#include "video/WLoad.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr int NameWidth = 200;
constexpr int ErrorIconSize = 16;
}  // namespace

WDownload::WDownload(qint64 id, const QString& text, QWidget* parent) : QWidget(parent), id(id)
{
    // Key presses reach the row only while it has the focus, which it takes by Tab and not by a
    // click.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    remove = new BButton(QStringLiteral("close"), tr("Delete"), 10, 14, 0, 0, this);
    folder = new BButton(QStringLiteral("folder"), tr("Open Folder"), 12, 16, 0, 0, this);
    name = new QLabel(this);
    // The name is cut to the fixed width with an ellipsis; the tooltip and the accessible name
    // keep it whole.
    name->setText(name->fontMetrics().elidedText(text, Qt::ElideRight, NameWidth));
    name->setToolTip(text);
    percent = new QLabel(this);
    layout->addWidget(remove);
    layout->addWidget(folder);
    layout->addWidget(name);
    layout->addStretch();
    layout->addWidget(percent);
    connect(remove, &QPushButton::clicked, this, [this] { emit Delete(this->id); });
    connect(folder, &QPushButton::clicked, this, [this] { emit OpenFolder(this->id); });
    AccessRoles::Built(this);
}

// Hides the error icon whichever way it is called; 0 starts the spinner, any other value stops it.
void WDownload::SetSpinner(int value)
{
    if (errorIcon)
        errorIcon->hide();
    if (!spinner) {
        spinner = new WLoad(14, 3, 0, QColor(QLatin1String(Theme::ColorText)), std::nullopt, this);
        layout->addWidget(spinner);
    }
    if (value == 0)
        spinner->Progress(0);
    else
        spinner->Stop();
}

void WDownload::SetStatus(int newStatus, int detail)
{
    // Clears the old icon first, so a status of 0 or below leaves the row without an error mark.
    SetSpinner(1);
    status = newStatus;
    if (status <= 0)
        return;
    if (!errorIcon) {
        errorIcon = new QLabel(this);
        errorIcon->setPixmap(QIcon(QStringLiteral(":/img/error.svg")).pixmap(ErrorIconSize, ErrorIconSize));
        errorIcon->setContentsMargins(0, 0, 0, 2);
        layout->addWidget(errorIcon);
    }
    errorIcon->show();
    const QString tip = DownloadStatus::ToolTip(status, detail);
    if (!tip.isEmpty())
        errorIcon->setToolTip(tip);
}

void WDownload::SetPercent(int value)
{
    done = value;
    percent->setText(QStringLiteral("%1%").arg(value));
}

void WDownload::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        folder->click();
    else if (event->key() == Qt::Key_Delete)
        remove->click();
    else
        QWidget::keyPressEvent(event);
}
