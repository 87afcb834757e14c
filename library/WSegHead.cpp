#include "library/WSegHead.h"

#include "app/look/AccessRoles.h"
#include "app/look/Elision.h"
#include "app/look/Icons.h"
#include "controls/BButton.h"
#include "library/RowPress.h"
#include "library/RowText.h"
#include "library/WSegment.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr double Dimmed = 0.3;
// Not quite 1, as a fully opaque effect would stop drawing through it.
constexpr double Undimmed = 0.999;
}  // namespace

WSegHead::WSegHead(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("head"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 0);
    layout->setSpacing(0);
    name = new QLabel(Elision::Elide(title), this);
    name->setObjectName(QStringLiteral("name"));
    name->setToolTip(title);
    count = new QLabel(this);
    count->setObjectName(QStringLiteral("count"));
    count->setContentsMargins(4, 0, 6, 0);
    download = new BButton(QStringLiteral("download"), tr("Download All"), 14, 22, 0, 0, this);
    download->hide();
    connect(download, &QPushButton::clicked, this, &WSegHead::DownloadAll);
    arrow = new QLabel(this);
    fade = new QGraphicsOpacityEffect(arrow);
    fade->setOpacity(1.0);
    arrow->setGraphicsEffect(fade);
    layout->addWidget(name);
    layout->addStretch();
    layout->addWidget(count);
    layout->addWidget(download);
    layout->addWidget(arrow);
    setProperty(AccessRoles::Expanded, false);
    AccessRoles::Built(this);
}

void WSegHead::SetArrow(bool on)
{
    arrow->setPixmap(Icons::Get(on ? QStringLiteral("dw") : QStringLiteral("uw")));
    if (on == open)
        return;
    open = on;
    // Told as the node's state, read through the "expanded" property.
    setProperty(AccessRoles::Expanded, open);
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// The heading is its segment's node.
QWidget* WSegHead::Inward()
{
    auto* segment = qobject_cast<WSegment*>(parentWidget());
    return segment ? segment->Inward() : nullptr;
}

QWidget* WSegHead::Outward()
{
    auto* segment = qobject_cast<WSegment*>(parentWidget());
    return segment ? segment->Outward() : nullptr;
}

void WSegHead::SetCount(int done, int total)
{
    count->setText(RowText::Count(done, total));
}

void WSegHead::OfferDownload(bool on)
{
    download->setVisible(on);
}

void WSegHead::SetClickable(bool on)
{
    clickable = on;
    fade->setOpacity(on ? Undimmed : Dimmed);
}

double WSegHead::ArrowOpacity() const
{
    return fade->opacity();
}

void WSegHead::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && clickable)
        emit Clicked();
}

void WSegHead::keyPressEvent(QKeyEvent* event)
{
    if (RowPress::Read(event, *this).kind != RowPress::Open)
        QWidget::keyPressEvent(event);
    else if (clickable)
        emit Clicked();
}
