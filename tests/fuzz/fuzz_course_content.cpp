// The course documents as a course opens them: the item array and the user
// state walked into rows, segments and pictures, and the information object's
// title and description. Input: items, a zero byte, the user state, a zero
// byte, the information object.
#include "FuzzSupport.h"
#include "library/CourseContent.h"
#include "library/JsonRead.h"
#include "playback/MediaFile.h"

#include <QJsonDocument>

namespace {
void CheckRows(const CourseContent& content)
{
    for (int index = 0; index < content.rows.size(); ++index) {
        const ContentRow& row = content.rows.at(index);
        FUZZ_CHECK(row.number == index + 1);
        FUZZ_CHECK(row.segment >= -1 && row.segment < content.segments.size());
        // A gate is an earlier exam row.
        FUZZ_CHECK(row.gate >= -1 && row.gate < index);
        if (row.gate >= 0)
            FUZZ_CHECK(content.rows.at(row.gate).kind == ContentRow::ExamKind);
        if (row.kind == ContentRow::MediaKind) {
            // Every media row has a file of its own.
            FUZZ_CHECK(row.id.size() == JsonRead::IdBytes);
            FUZZ_CHECK(MediaFile::FileName(row.media.id, false).size() == 29);
        }
    }
}

void CheckTree(const CourseContent& content)
{
    int listed = 0;
    for (const CourseContent::Entry& entry : content.topLevel) {
        if (entry.segment) {
            FUZZ_CHECK(entry.index >= 0 && entry.index < content.segments.size());
            continue;
        }
        FUZZ_CHECK(entry.index >= 0 && entry.index < content.rows.size());
        FUZZ_CHECK(content.rows.at(entry.index).segment == -1);
        ++listed;
    }
    for (int segment = 0; segment < content.segments.size(); ++segment) {
        for (const int row : content.segments.at(segment).rows) {
            FUZZ_CHECK(row >= 0 && row < content.rows.size());
            FUZZ_CHECK(content.rows.at(row).segment == segment);
            ++listed;
        }
    }
    // Each row is listed exactly once.
    FUZZ_CHECK(listed == content.rows.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(Fuzz::Bytes(data, size), 3);
    const CourseContent content = CourseContent::FromJson(QDir(QStringLiteral("/course")), parts.value(0),
                                                          parts.value(1));
    CheckRows(content);
    CheckTree(content);
    for (const QString& name : CourseContent::ImageNames(QJsonDocument::fromJson(parts.value(0)).array()))
        FUZZ_CHECK(!name.isEmpty());
    const QJsonObject info = QJsonDocument::fromJson(parts.value(2)).object();
    JsonRead::String(info.value(QLatin1String("name")));
    JsonRead::String(info.value(QLatin1String("desc")));
    return 0;
}
