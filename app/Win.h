#pragma once

#include <QFrame>

class QSqlError;

// The program's only top-level window: frameless and dark.
class Win : public QFrame {
    Q_OBJECT

public:
    Win();

    // Shows the database error dialog for a failed query; false when there was no error.
    bool DbError(const QSqlError& error);
    // The window has been closed (possibly before the event loop started).
    bool Closed() const { return closed; }
    // A course link from outside (the command line or a later start): brings
    // the window to the front and adds or opens the course; an empty link
    // only brings the window to the front.
    void Link(const QString& link);

protected:
    bool event(QEvent* event) override;

private:
    bool closed = false;
};
