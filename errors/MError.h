#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;
class QPushButton;
class QWidget;

// The error overlay of the player area: icon, message, help link and the
// action buttons that the main window connects.
class MError : public QFrame {
    Q_OBJECT

public:
    explicit MError(QWidget* parent = nullptr);

    void Show(int kind, int code, const QString& text);
    void Message(const QString& message, int buttons);
    void Help(const QString& message, const QString& anchor, int buttons, const QString& helpText);
    void Update(const QString& message);

    // The help page that the help button opens.
    QString HelpUrl() const;

    QPushButton* RedownloadButton() const { return redownload; }
    QPushButton* RetryButton() const { return retry; }
    QPushButton* ExamButton() const { return exam; }
    QPushButton* SupportButton() const { return support; }
    QPushButton* HelpButton() const { return help; }
    QLabel* MessageLabel() const { return message; }
    QLabel* IconLabel() const { return icon; }
    QWidget* Foot() const { return foot; }

private:
    QLabel* icon;
    QPixmap red;
    QPixmap amber;
    QLabel* message;
    QWidget* foot;
    QPushButton* redownload;
    QPushButton* retry;
    QPushButton* exam;
    QPushButton* support;
    QPushButton* help;
    QString anchor;
};
