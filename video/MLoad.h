#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class WLoad;

// Covers the player area while the decoder waits for data: a spinner with the
// share already fetched, the fetcher's status and, with a status, a link to
// the network help page.
class MLoad : public QFrame {
    Q_OBJECT

public:
    explicit MLoad(QWidget* parent = nullptr);

    // fraction 1 or more ends the loading display.
    void Progress(double fraction, const QString& text);
    void Hide();

    bool Hidden() const { return hidden; }
    // What the help button opens.
    static QString HelpUrl();

    WLoad* Indicator() const { return indicator; }
    QLabel* Status() const { return status; }
    QPushButton* HelpButton() const { return help; }

private:
    WLoad* indicator;
    QLabel* status;
    QPushButton* help;
    bool hidden = true;
};
