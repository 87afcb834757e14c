#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The themed, frameless, application-modal dialog used for every question and
// notice: an optional title row, a body and a row of full-width buttons.
class WDialog : public QDialog {
    Q_OBJECT

public:
    explicit WDialog(QWidget* parent);

    WDialog* SetTitle(const QString& text);
    WDialog* SetWidget(QWidget* widget);
    // Shows a message as the body; with open set the dialog opens without waiting.
    WDialog* SetText(const QString& text, bool open);
    // Every button closes and deletes the dialog, then runs its action (if any).
    WDialog* AddButton(const QString& text, std::function<void()> action);
    // The buttons in the order they were added.
    QList<QPushButton*> Buttons() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the dialog's centre on the centre of its parent's window.
    void Centre();
    // Makes the dialog as tall as its message needs, and centres it again.
    void FitMessage();

    QWidget* body;
    QLabel* message = nullptr;  // the body when it is a message
    QLabel* head;
    QVBoxLayout* layout;
    QHBoxLayout* buttons;
    bool dragging = false;
    QPoint lastPosition;
};
