#include "library/WPane.h"

#include "app/config/Config.h"
#include "controls/BButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QVBoxLayout>

namespace {
constexpr int IconSize = 18;
constexpr int ButtonSize = 30;

void ScrollKinetically(QScrollArea* area)
{
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    scroller->setScrollerProperties(properties);
}
}  // namespace

WPane::WPane(QWidget* parent) : QWidget(parent)
{
    hide();
    outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("SHead"));
    header = band;
    headerLayout = new QVBoxLayout(band);
    headerLayout->setContentsMargins(10, 14, 10, 16);
    outer->addWidget(band);

    auto* row = new QWidget(band);
    titleRow = new QHBoxLayout(row);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    headerLayout->addWidget(row);

    const bool leftToRight = Config::Get().leftToRight;
    back = HeaderButton(leftToRight ? QStringLiteral("a1l") : QStringLiteral("a1r"), tr("Back to Courses"), row);
    title = new QLabel(row);
    title->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(back);
    titleRow->addSpacing(3);
    titleRow->addWidget(title);
    titleRow->addStretch();

    scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    content = new QWidget;
    scroll->setWidget(content);
    ScrollKinetically(scroll);
    outer->addWidget(scroll);
}

BButton* WPane::HeaderButton(const QString& icon, const QString& toolTip, QWidget* parent)
{
    auto* button = new BButton(icon, toolTip, IconSize, ButtonSize, 0, 0, parent);
    // Tab reaches the header's buttons; a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

BButton* WPane::AddHeaderButton(const QString& icon, const QString& toolTip)
{
    BButton* button = HeaderButton(icon, toolTip, titleRow->parentWidget());
    titleRow->addWidget(button);
    return button;
}

QWidget* WPane::NewContent()
{
    QWidget* old = scroll->takeWidget();
    if (old)
        old->deleteLater();
    content = new QWidget;
    scroll->setWidget(content);
    return content;
}
