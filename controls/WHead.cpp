/*
 * Lays out a header strip: a flat button with the program's icon and name at the left, then the
 * window buttons at the right. Clicking the name opens HomeUrl through the desktop, while the
 * window buttons get no handlers here. Pinned and WindowState change only what the strip shows and
 * leave the window itself alone.
 */
#include "controls/WHead.h"

#include "controls/BButton.h"
#include "net/BuildSettings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

WHead::WHead(QWidget* parent)
    : QFrame(parent), pinIcons{QIcon(BButton::IconPath(QStringLiteral("pin"))),
                               QIcon(BButton::IconPath(QStringLiteral("pin_on")))}
{
    setObjectName(QStringLiteral("HEAD"));
    // The selector must match the object name set above; it keeps the gradient off the child
    // buttons.
    setStyleSheet(QStringLiteral("#HEAD {background: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                 "stop: 0 rgba(0, 0, 0, 0.8), stop: 1 rgba(0, 0, 0, 0));}"));
    setFixedHeight(70);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // The margins leave 70 - 15 - 23 = 32 pixels of height, just enough for the home icon.
    layout->setContentsMargins(18, 15, 15, 23);

    home = new QPushButton(QCoreApplication::applicationName(), this);
    home->setFocusPolicy(Qt::NoFocus);
    home->setIcon(QIcon(QStringLiteral(":/skin/icon")));
    home->setIconSize(QSize(32, 32));
    home->setFlat(true);
    home->setStyleSheet(QStringLiteral("color: #FFF; font-weight: bold; font-size: 16px; margin-right:5px;"));
    home->setCursor(Qt::PointingHandCursor);
    connect(home, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(HomeUrl())); });
    layout->addWidget(home);
    layout->addStretch(1);

    const auto button = [this, layout](const char* icon, const QString& tip) {
        auto* made = new BButton(QString::fromLatin1(icon), tip, 16, 26, 0, 0, this);
        layout->addWidget(made);
        return made;
    };
    pin = button("pin", tr("Always on Top"));
    minimize = button("min", tr("Minimize"));
    maximize = button("max", tr("Maximize"));
    normalize = button("norm", tr("Normalize"));
    fullScreen = button("full", tr("Full Screen"));
    exit = button("close", tr("Exit"));
    normalize->hide();
}

void WHead::Pinned(bool on)
{
    pin->setIcon(pinIcons[on ? 1 : 0]);
}

// The two states are judged apart: maximized alone shows normalize and fullScreen, full alone
// shows normalize and maximize, and both together leave only normalize.
void WHead::WindowState(bool maximized, bool full)
{
    normalize->setVisible(maximized || full);
    maximize->setVisible(!maximized);
    fullScreen->setVisible(!full);
}

QString WHead::HomeUrl()
{
    return QStringLiteral("https://") + BuildSettings::WebHost() + QLatin1Char('/');
}
