#include "store/Transaction.h"

#include <QSqlDatabase>

Transaction::Transaction() : open(QSqlDatabase::database().transaction())
{
}

Transaction::~Transaction()
{
    if (open)
        QSqlDatabase::database().rollback();
}

bool Transaction::Commit()
{
    if (!open)
        return true;
    open = false;
    if (QSqlDatabase::database().commit())
        return true;
    // A commit that failed (the file busy, the drive full) leaves the
    // transaction open, and every later statement would join it.
    QSqlDatabase::database().rollback();
    return false;
}
