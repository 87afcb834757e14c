#pragma once

#include <QWidget>

class BButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// A screen of the side area: a header band with a back button and a title
// over a kinetic scroll area. Screens lay out their rows in the content
// widget and add their own buttons to the title row. Hidden when created.
class WPane : public QWidget {
    Q_OBJECT

public:
    explicit WPane(QWidget* parent = nullptr);

    BButton* Back() const { return back; }
    QLabel* Title() const { return title; }
    QScrollArea* Scroll() const { return scroll; }
    QWidget* Content() const { return content; }

protected:
    QVBoxLayout* Outer() const { return outer; }
    QWidget* Header() const { return header; }
    QVBoxLayout* HeaderLayout() const { return headerLayout; }
    // A header button (18-pixel icon on a 30-pixel button).
    static BButton* HeaderButton(const QString& icon, const QString& toolTip, QWidget* parent = nullptr);
    // Adds a header button after the title's stretch.
    BButton* AddHeaderButton(const QString& icon, const QString& toolTip);
    // Puts a new content widget into the scroll area; the old one is deleted
    // later, so rows of the previous build must not be used afterwards.
    QWidget* NewContent();

private:
    QVBoxLayout* outer;
    QWidget* header;
    QVBoxLayout* headerLayout;
    QHBoxLayout* titleRow;
    BButton* back;
    QLabel* title;
    QScrollArea* scroll;
    QWidget* content;
};
