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
    return QSqlDatabase::database().commit();
}
