#pragma once

#include "library/ContentRow.h"
#include "library/ContentSegment.h"
#include "store/CourseStore.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

// The shown content of a course, walked once from its item array and the
// user's state: numbered item rows, the segments that group them, and the
// top-level order. Bad data only yields fewer or emptier rows; a media item
// without a delivery host or a valid identifier makes no row at all.
class CourseContent {
public:
    // One top-level entry: a segment, or a row seen before the first segment.
    struct Entry {
        bool segment = false;
        int index = -1;         // into segments or rows
    };

    static CourseContent Parse(const QDir& courseFolder, const QJsonArray& items,
                               const QJsonObject& userState);
    // The content of a course of the library as it is stored, with the
    // learner's state of its library entry.
    static CourseContent Stored(const CourseStore::Course& course);
    // Text that is no JSON array (items) or object (state) reads as empty.
    static CourseContent FromJson(const QDir& courseFolder, const QByteArray& itemsJson,
                                  const QByteArray& userStateJson);
    // Every picture an item array names, depth first: the nested "items"
    // first, then the object's "img", then its "imgs".
    static QStringList ImageNames(const QJsonArray& items);
    // The identifier of every media item of an item array, shown or not (a
    // hidden item may have files from before), each once.
    static QVector<QByteArray> MediaIds(const QJsonArray& items);

    // The index of the row of the item with this identifier; -1 when no
    // shown row has it.
    int IndexOf(const QByteArray& id) const;
    // Whether any row, or any of these rows, is a media item.
    bool HasMedia() const;
    bool HasMedia(const QVector<int>& among) const;

    QVector<ContentRow> rows;
    QVector<ContentSegment> segments;
    QVector<Entry> topLevel;

private:
    int AddSegment(const QJsonObject& item);
    int AddRow(const ContentRow& row);
};
