#pragma once

#include <QString>

// How the error overlay presents an error kind: plain data, so that the
// vocabulary can be checked without showing any widget.
struct ErrorView {
    enum class Style { Hidden, Message, Help, Update };

    // Bits of the button set.
    static constexpr int Foot = 1;
    static constexpr int Support = 2;
    static constexpr int Retry = 4;
    static constexpr int Redownload = 8;
    static constexpr int GoToExam = 16;

    Style style = Style::Hidden;
    bool amber = false;   // the amber triangle instead of the red one
    QString message;      // translated, placeholders filled
    QString helpText;     // translated caption of the help button (Help, Update)
    QString anchor;       // appended to the help-page base (Help, Update)
    int buttons = 0;      // bit set; Help and Update add Foot
};

// Chooses icon, message, help link and buttons for an error kind.
ErrorView DescribeError(int kind, int code, const QString& text);
