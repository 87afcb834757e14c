#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A message of the server shown beside a page instead of over it (under an
// exam's result, which the learner reads first): the amber sign, the
// message and the link of its help button, as the error overlay would show
// them for that kind.
class WNotice : public QFrame {
    Q_OBJECT

public:
    WNotice(int kind, int code, const QString& text, QWidget* parent = nullptr);

    QLabel* MessageLabel() const { return message; }
    // None when the kind has no help page.
    QPushButton* LinkButton() const { return link; }
    // The page the link opens; empty without a link.
    const QString& Url() const { return url; }

private:
    QLabel* message;
    QPushButton* link = nullptr;
    QString url;
};
