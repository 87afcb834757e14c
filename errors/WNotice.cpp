/*
 * Builds a fixed notice in its constructor from the same ErrorView that the overlay uses, and logs
 * the error. Of the view it takes the sign, the message and the help link; the bits for buttons
 * such as Retry are not used.
 */
#include "errors/WNotice.h"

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

WNotice::WNotice(int kind, int code, const QString& text, QWidget* parent) : QFrame(parent)
{
    const ErrorView view = DescribeError(kind, code, text);
    SupportLog::Error(kind, code, text);
    setObjectName(QStringLiteral("notice"));
    // The frame's look is tied to the object name set above; a plain QFrame rule would also give
    // the labels a border, since QLabel is a QFrame.
    setStyleSheet(QStringLiteral("#notice {background: #FFF8E6; border: 1px solid #E8B04A; border-radius: 3px}"
                                 "QLabel {color: #333; font-size: 14px}"
                                 "QPushButton {color: #409; background: transparent; border: 0; "
                                 "text-decoration: underline; font-size: 14px; padding: 0}"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto* sign = new QLabel(this);
    sign->setPixmap(QIcon(view.amber ? QStringLiteral(":/img/errory.svg") : QStringLiteral(":/img/error.svg")).pixmap(24, 24));
    layout->addWidget(sign, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    message = new QLabel(view.message, this);
    message->setWordWrap(true);
    column->addWidget(message);
    // Only the styles Help and Update fill the caption: kind 581 gets a link, while for 582 link
    // stays null and url empty.
    if (!view.helpText.isEmpty()) {
        url = ServerAddress::Help(view.anchor);
        link = new QPushButton(view.helpText, this);
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl(url)); });
        column->addWidget(link, 0, Qt::AlignLeading);
    }
    // The stretch gives the text all the width beside the sign.
    layout->addLayout(column, 1);
}
