#pragma once

#include <QFrame>
#include <QString>

// A row that a search can hide: it keeps the copies of its title and
// description that queries are matched against.
class WSearch : public QFrame {
    Q_OBJECT

public:
    WSearch(const QString& title, const QString& description, QWidget* parent = nullptr);

    // Shows the row when it matches query (folded), hides it otherwise;
    // returns whether it matched.
    virtual bool Search(const QString& query) = 0;

protected:
    // Shows or hides the row; nothing happens when it already is so (a
    // course may have thousands of rows, and showing one costs).
    void SetShown(bool shown);
    const QString& SearchTitle() const { return searchTitle; }
    const QString& SearchDescription() const { return searchDescription; }

private:
    QString searchTitle;
    QString searchDescription;
};
