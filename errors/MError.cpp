/*
 * Builds the error overlay once and then reuses it for each error by changing texts and
 * visibility. Show asks DescribeError how to present the error, logs it unless it is hidden, sets
 * the icon and passes on to Message, Help or Update. Help and Update both go through Message first
 * and then bring back the help button that it hides. The anchor they store is read when that
 * button is clicked.
 */
#include "errors/MError.h"

#include "errors/ErrorKinds.h"
#include "errors/SupportLog.h"
#include "net/ServerAddress.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

MError::MError(QWidget* parent)
    : QFrame(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setMaximumSize(350, 210);
    // The contents' size hints are ignored, so a long message cannot force the player area to
    // grow; the panel takes the room it gets, up to the maximum above.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(panel);

    red = QIcon(QStringLiteral(":/img/error.svg")).pixmap(80, 80);
    amber = QIcon(QStringLiteral(":/img/errory.svg")).pixmap(80, 80);

    auto* column = new QVBoxLayout(panel);
    column->setSpacing(15);
    column->setContentsMargins(8, 8, 8, 8);
    column->addStretch(1);
    icon = new QLabel(panel);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    message = new QLabel(panel);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("font-size: 14px"));
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);

    foot = new QWidget(panel);
    foot->setObjectName(QStringLiteral("Foot"));
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(5, 0, 5, 0);
    auto* bar = new QWidget(foot);
    bar->setObjectName(QStringLiteral("Btns"));
    bar->setCursor(Qt::PointingHandCursor);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(1);
    redownload = new QPushButton(tr("Redownload"), bar);
    retry = new QPushButton(tr("Retry"), bar);
    exam = new QPushButton(tr("Go to Exam"), bar);
    support = new QPushButton(tr("Support"), bar);
    help = new QPushButton(bar);
    // This is the order on screen. A layout gives hidden buttons no room, so whichever are shown
    // stand together.
    for (QPushButton* button : {redownload, retry, exam, support, help})
        barLayout->addWidget(button);
    footLayout->addWidget(bar);
    column->addWidget(foot);
    column->addStretch(1);

    // The address is worked out at the click, so this one connection serves whatever anchor was
    // set last.
    connect(help, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl(HelpUrl())); });
    hide();
}

// Kind 0 ends up hidden: it is not logged, and it takes down an error still on show. The icon is
// chosen only here, so a direct call of Message, Help or Update keeps the previous one.
void MError::Show(int kind, int code, const QString& text)
{
    const ErrorView view = DescribeError(kind, code, text);
    if (view.style != ErrorView::Style::Hidden)
        SupportLog::Error(kind, code, text);
    icon->setPixmap(view.amber ? amber : red);
    switch (view.style) {
    case ErrorView::Style::Hidden:
        hide();
        break;
    case ErrorView::Style::Message:
        Message(view.message, view.buttons);
        break;
    case ErrorView::Style::Help:
        Help(view.message, view.anchor, view.buttons, view.helpText);
        break;
    case ErrorView::Style::Update:
        Update(view.message);
        break;
    }
}

// Sets the visibility of every button, so nothing is left over from the error before. Buttons 12,
// for example, shows the foot with Retry (4) and Redownload (8); 0 hides the foot altogether.
void MError::Message(const QString& text, int buttons)
{
    foot->setVisible(buttons != 0);
    message->setText(text);
    help->hide();
    support->setVisible(buttons & ErrorView::Support);
    retry->setVisible(buttons & ErrorView::Retry);
    redownload->setVisible(buttons & ErrorView::Redownload);
    exam->setVisible(buttons & ErrorView::GoToExam);
    show();
}

void MError::Help(const QString& text, const QString& helpAnchor, int buttons, const QString& helpText)
{
    // The foot is the parent of the help button and must be visible for it to appear, even when
    // buttons is 0. Message hides the help button, so showing it has to come afterwards.
    Message(text, buttons | ErrorView::Foot);
    help->setText(helpText);
    help->show();
    anchor = helpAnchor;
}

// Show hands over only the message, so caption and anchor are set here again; they must match what
// DescribeError gives for this style, which WNotice uses.
void MError::Update(const QString& text)
{
    Message(text, ErrorView::Foot);
    help->setText(tr("App DL"));
    help->show();
    anchor = QStringLiteral("../#p%1").arg(1);
}

QString MError::HelpUrl() const
{
    return ServerAddress::Help(anchor);
}
