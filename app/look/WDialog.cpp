/*
 * Stacks a title, a body and a row of buttons into a window without a frame, and does the centring
 * and the dragging itself. The setters return the dialog, so calls can be chained. SetText passes
 * its label through SetWidget and then keeps it in message, from which FitMessage takes the
 * height; for another kind of body FitMessage does nothing.
 */
#include "app/look/WDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

WDialog::WDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMinimumSize(330, 100);

    layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    head = new QLabel(this);
    head->setObjectName(QStringLiteral("head"));
    head->hide();
    layout->addWidget(head);
    body = new QWidget(this);
    layout->addWidget(body);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("btns"));
    buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);  // the frame's black background shows as separators
    layout->addWidget(frame);
    Centre();
}

void WDialog::Centre()
{
    if (!parentWidget())
        return;
    QWidget* top = parentWidget()->window();
    // With a 1000 x 700 window at (100, 100) and a dialog of 330 x 120, the centres (499, 349) and
    // (164, 59) put the dialog at (435, 390).
    move(top->mapToGlobal(top->rect().center()) - rect().center());
}

void WDialog::FitMessage()
{
    if (!message)
        return;
    // The text's height at the width the message has now (before the dialog
    // is first shown that width is a guess, and showing fits it again).
    const int text = std::max(message->minimumHeight(), message->heightForWidth(message->width()));
    // A text that needs 50 is raised to the label's minimum of 80, so the dialog becomes 120 high.
    setFixedHeight(text + 40);
    Centre();
}

void WDialog::showEvent(QShowEvent* event)
{
    // Only now is the size known that the body and the buttons give it; a
    // window system's own show (after minimizing) keeps where the user put it.
    if (!event->spontaneous()) {
        // FitMessage centres only when there is a message, so other bodies need the call after it.
        FitMessage();
        Centre();
    }
    QDialog::showEvent(event);
}

WDialog* WDialog::SetTitle(const QString& text)
{
    head->setText(text);
    head->show();
    return this;
}

WDialog* WDialog::SetWidget(QWidget* widget)
{
    // replaceWidget hands back the old layout item, which the caller owns; deleting it leaves the
    // old widget alive.
    delete layout->replaceWidget(body, widget, Qt::FindChildrenRecursively);
    // A body that has since been given another parent is left to that parent.
    if (body->parent() == this) {
        body->hide();
        body->deleteLater();
    }
    body = widget;
    // The old label may be on its way out, and FitMessage must not reach it. SetText therefore
    // sets message only after this call.
    message = nullptr;
    return this;
}

WDialog* WDialog::SetText(const QString& text, bool open)
{
    auto* label = new QLabel(QStringLiteral("<div>") + text + QStringLiteral("</div>"), this);
    label->setTextFormat(Qt::RichText);
    SetWidget(label);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    label->setStyleSheet(QStringLiteral("font-size: 14px; margin: 0; padding: 20px; line-height: 2.5"));
    label->setWordWrap(true);
    label->setMinimumHeight(80);
    message = label;
    if (open)
        this->open();
    FitMessage();
    return this;
}

WDialog* WDialog::AddButton(const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text, this);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, action] {
        // Deletion waits for the event loop, so the action still runs with the dialog and its own
        // captures alive.
        deleteLater();
        close();
        if (action)
            action();
    });
    return this;
}

QList<QPushButton*> WDialog::Buttons() const
{
    QList<QPushButton*> ordered;
    for (int index = 0; index < buttons->count(); ++index) {
        if (auto* button = qobject_cast<QPushButton*>(buttons->itemAt(index)->widget()))
            ordered << button;
    }
    return ordered;
}

bool WDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        dragging = mouse->button() == Qt::LeftButton;
        if (dragging)
            lastPosition = mouse->globalPos();
        break;
    }
    case QEvent::MouseButtonRelease:
        dragging = false;
        break;
    case QEvent::MouseMove:
        if (dragging) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Screen positions are compared because positions inside the dialog shift as it moves:
            // from (500, 300) to (510, 305) moves it by (10, 5).
            move(pos() + mouse->globalPos() - lastPosition);
            lastPosition = mouse->globalPos();
        }
        break;
    default:
        break;
    }
    // The base class still gets each event; without this, painting and showEvent would stop
    // working.
    return QDialog::event(event);
}
