#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The statements on the configs table: one row per preference, its value as
// the program wrote it (decimal text for numbers, UTF-8 for text).
class ConfigStore {
public:
    struct Entry {
        QString key;
        QByteArray value;
    };

    // Every row, the schema's version row among them; none when the table
    // cannot be read.
    static QVector<Entry> Entries();
    // false when the row could not be written.
    static bool Save(const QString& key, const QByteArray& value);
};
