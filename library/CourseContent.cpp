/*
 * Turns a course's item array and the learner's state into flat rows, segments and a top-level
 * order in one pass. Parse skips hidden items, has RowOfItem build a row by type and passes it to
 * AddRow, while two running values, the current segment and the current gate, are stamped on the
 * rows that follow. Segments, gates and top-level entries refer to rows by index, so the order of
 * rows must not change once they are added. ImageNames and MediaIds read the raw array instead and
 * therefore cover hidden items too.
 */
#include "library/CourseContent.h"

#include "library/JsonRead.h"
#include "library/SearchFold.h"
#include "store/UserStates.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <algorithm>
#include <optional>

namespace {
// Bit of the learner's "confs" that also shows items whose "stat" is 0.
constexpr int PreviewBit = 1;

QJsonValue Key(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}

bool IsMedia(const QString& type)
{
    return type == QLatin1String("vid") || type == QLatin1String("aud");
}

bool IsText(const QString& type)
{
    return type == QLatin1String("txt") || type == QLatin1String("dls");
}

bool IsExam(const QString& type)
{
    return type == QLatin1String("exm");
}

bool IsShown(const QJsonObject& item, const QString& type, bool preview)
{
    if (JsonRead::Int(Key(item, "stat")) == 0 && !preview)
        return false;
    // A media item without any delivery host cannot be played; one without a
    // valid identifier has no file of its own (its name would be shared).
    return !IsMedia(type)
        || (!JsonRead::Array(Key(item, "cdn")).isEmpty() && !JsonRead::Id(Key(item, "_id")).isEmpty());
}

bool IsPassed(const QJsonValue& id, const QJsonArray& passedExams)
{
    const QString text = JsonRead::String(id);
    for (const QJsonValue& passed : passedExams) {
        // Identifiers are compared as stored text. Without the type test, a number or null in the
        // list would become empty text and match an exam whose identifier reads as empty.
        if (passed.isString() && passed.toString() == text)
            return true;
    }
    return false;
}

// Fills what the three kinds have in common. Number, segment and gate keep their defaults here,
// since they depend on the place in the course: Parse and AddRow set them.
ContentRow BaseRow(const QJsonObject& item, const QString& type, int kind)
{
    ContentRow row;
    row.kind = kind;
    row.type = type;
    row.id = JsonRead::Id(Key(item, "_id"));
    row.title = JsonRead::String(Key(item, "name"));
    row.description = JsonRead::String(Key(item, "desc"));
    // Folded copies do not follow their source: code that changes a title or description later has
    // to fold it again.
    row.searchTitle = SearchFold::Fold(row.title);
    row.searchDescription = SearchFold::Fold(row.description);
    return row;
}

// Chapter marks are objects; anything else in the list marks nothing.
QVector<Chapter> Chapters(const QJsonArray& marks)
{
    QVector<Chapter> chapters;
    for (const QJsonValue& mark : marks) {
        if (!mark.isObject())
            continue;
        const QJsonObject object = mark.toObject();
        chapters.append({JsonRead::String(Key(object, "name")),
                         double(JsonRead::Int(Key(object, "time")))});
    }
    return chapters;
}

MediaItem Media(const ContentRow& row, const QJsonObject& item)
{
    const QJsonArray sizes = JsonRead::Array(Key(item, "size"));
    const QJsonArray hosts = JsonRead::Array(Key(item, "cdn"));
    MediaItem media;
    media.id = row.id;
    media.audio = row.type == QLatin1String("aud");
    media.title = row.title;
    media.image = JsonRead::String(Key(item, "img"));
    // An item has up to two files, and the same position in "size" and "cdn" describes the same
    // file. A list with one entry does no harm: at() past the end gives an undefined value.
    for (int file = 0; file < 2; ++file) {
        media.size[file] = JsonRead::Int64(sizes.at(file));
        media.cdn[file] = JsonRead::Int(hosts.at(file));
    }
    media.chapters = Chapters(JsonRead::Array(Key(item, "items")));
    // Media items give their length in milliseconds, unlike texts and exams, which give minutes.
    // The division drops the rest: 90500 becomes 90 seconds.
    media.seconds = JsonRead::Int(Key(item, "time")) / 1000;
    return media;
}

ContentRow MediaRow(const QJsonObject& item, const QString& type)
{
    ContentRow row = BaseRow(item, type, ContentRow::MediaKind);
    // Media copies the identifier, type and title from the row, so BaseRow has to come first.
    row.media = Media(row, item);
    row.seconds = row.media.seconds;
    return row;
}

// Pictures of a text are fetched into the course's "data" folder, so the
// body's "/img" references are pointed there.
ContentRow TextRow(const QJsonObject& item, const QString& type, const QString& dataPath)
{
    ContentRow row = BaseRow(item, type, ContentRow::TextKind);
    // Replaces every occurrence as plain text: with a data path of "/c/data", "/img/p.png" becomes
    // "/c/data/p.png".
    row.html = JsonRead::String(Key(item, "text")).replace(QLatin1String("/img"), dataPath);
    // Minutes to seconds, widened before multiplying so that a huge value cannot overflow int.
    row.seconds = qint64(JsonRead::Int(Key(item, "time"))) * 60;
    return row;
}

// The settings sit in the item's nested "exam" object, but the questions in the item's own
// "items".
ExamInfo Exam(const QJsonObject& item, bool passed)
{
    const QJsonObject settings = JsonRead::Object(Key(item, "exam"));
    ExamInfo exam;
    exam.questions = JsonRead::Array(Key(item, "items"));
    exam.count = exam.questions.size();
    exam.mark = JsonRead::Int(Key(settings, "mark"));
    exam.minutes = JsonRead::Int(Key(settings, "time"));
    exam.wait = JsonRead::Int(Key(settings, "wait"));
    exam.preq = JsonRead::Int(Key(settings, "preq")) != 0;
    exam.online = JsonRead::Int(Key(settings, "online")) != 0;
    exam.passed = passed;
    return exam;
}

ContentRow ExamRow(const QJsonObject& item, const QString& type, const QJsonArray& passedExams)
{
    ContentRow row = BaseRow(item, type, ContentRow::ExamKind);
    row.exam = Exam(item, IsPassed(Key(item, "_id"), passedExams));
    row.seconds = qint64(row.exam.minutes) * 60;
    return row;
}

// The row an item of a shown, non-segment type makes; none for unknown types.
std::optional<ContentRow> RowOfItem(const QJsonObject& item, const QString& type,
                                    const QString& dataPath, const QJsonArray& passedExams)
{
    if (IsMedia(type))
        return MediaRow(item, type);
    if (IsText(type))
        return TextRow(item, type, dataPath);
    if (IsExam(type))
        return ExamRow(item, type, passedExams);
    // Parse skips such an item, so it takes no display number and leaves no gap in the numbering.
    return std::nullopt;
}

// The "data" folder by its real path: the text viewer shows only pictures
// inside that path, and the course row may name the folder through a link
// or by any other spelling of its path. A folder not made yet keeps the
// path as given.
QString DataPath(const QDir& courseFolder)
{
    const QString data = courseFolder.absoluteFilePath(QStringLiteral("data"));
    const QString real = QFileInfo(data).canonicalFilePath();
    return real.isEmpty() ? data : real;
}

void AppendName(QStringList& names, const QJsonValue& name)
{
    const QString text = JsonRead::String(name);
    if (!text.isEmpty())
        names.append(text);
}
}  // namespace

CourseContent CourseContent::Parse(const QDir& courseFolder, const QJsonArray& items,
                                   const QJsonObject& userState)
{
    const bool preview = JsonRead::Int(Key(userState, "confs")) & PreviewBit;
    const QJsonArray passedExams = JsonRead::Array(Key(userState, "exams"));
    const QString dataPath = DataPath(courseFolder);
    CourseContent content;
    int segment = -1;
    int gate = -1;
    for (const QJsonValue& value : items) {
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        const QString type = JsonRead::String(Key(item, "type"));
        // Applies to segments too: a hidden one does not become current, so the rows after it join
        // the segment before it, or the top level when there is none.
        if (!IsShown(item, type, preview))
            continue;
        if (type == QLatin1String("seg")) {
            // Nothing closes a segment but the next shown one, so after the first segment no row
            // lands at the top level again.
            segment = content.AddSegment(item);
            continue;
        }
        std::optional<ContentRow> row = RowOfItem(item, type, dataPath, passedExams);
        if (!row)
            continue;
        row->segment = segment;
        // The gate runs on across segments and is set whether or not the exam is passed; the row's
        // exam data tells that. For a video, a gating exam, a text, a second gating exam and a
        // video, the gates are -1, -1, 1, 1 and 3.
        row->gate = gate;
        const int index = content.AddRow(*row);
        // The exam itself keeps the earlier gate; only later rows get it.
        if (row->kind == ContentRow::ExamKind && row->exam.preq)
            gate = index;
    }
    return content;
}

CourseContent CourseContent::Stored(const CourseStore::Course& course)
{
    return Parse(QDir(course.path), QJsonDocument::fromJson(course.data).array(), UserStates::Load(course.lid));
}

CourseContent CourseContent::FromJson(const QDir& courseFolder, const QByteArray& itemsJson,
                                      const QByteArray& userStateJson)
{
    return Parse(courseFolder, QJsonDocument::fromJson(itemsJson).array(),
                 QJsonDocument::fromJson(userStateJson).object());
}

QStringList CourseContent::ImageNames(const QJsonArray& items)
{
    QStringList names;
    for (const QJsonValue& value : items) {
        const QJsonObject object = JsonRead::Object(value);
        // Reaches the questions of an exam, which sit in its "items". Names may repeat in the
        // result; CourseFiles::Pictures drops the duplicates.
        names += ImageNames(JsonRead::Array(Key(object, "items")));
        AppendName(names, Key(object, "img"));
        for (const QJsonValue& name : JsonRead::Array(Key(object, "imgs")))
            AppendName(names, name);
    }
    return names;
}

QVector<QByteArray> CourseContent::MediaIds(const QJsonArray& items)
{
    QVector<QByteArray> ids;
    for (const QJsonValue& value : items) {
        const QJsonObject item = JsonRead::Object(value);
        const QByteArray id = JsonRead::Id(Key(item, "_id"));
        // Looks at the top level of the array only, unlike ImageNames, and keeps the order of
        // first appearance.
        if (IsMedia(JsonRead::String(Key(item, "type"))) && !id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

bool CourseContent::HasMedia() const
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const ContentRow& row) { return row.kind == ContentRow::MediaKind; });
}

bool CourseContent::HasMedia(const QVector<int>& among) const
{
    // The indices must be valid for rows, as those in a segment's list are; at() does not accept
    // others.
    return std::any_of(among.cbegin(), among.cend(),
                       [this](int index) { return rows.at(index).kind == ContentRow::MediaKind; });
}

int CourseContent::IndexOf(const QByteArray& id) const
{
    // Text and exam rows without a valid identifier hold an empty one, so an empty search would
    // otherwise find the first of them.
    if (id.isEmpty())
        return -1;
    for (int index = 0; index < rows.size(); ++index) {
        if (rows.at(index).id == id)
            return index;
    }
    return -1;
}

int CourseContent::AddSegment(const QJsonObject& item)
{
    ContentSegment segment;
    segment.title = JsonRead::String(Key(item, "name"));
    segment.description = JsonRead::String(Key(item, "desc"));
    segment.searchTitle = SearchFold::Fold(segment.title);
    segment.searchDescription = SearchFold::Fold(segment.description);
    segments.append(segment);
    const int index = segments.size() - 1;
    // Entered at once, so a segment that gets no rows still shows up in the top-level order.
    topLevel.append({true, index});
    return index;
}

// Only rows take display numbers, so a row's number is its place among them.
int CourseContent::AddRow(const ContentRow& row)
{
    const int index = rows.size();
    rows.append(row);
    rows.last().number = index + 1;
    // A row is listed in one place, the top level or its segment. The segment index must come from
    // AddSegment, since it is used unchecked.
    if (row.segment < 0)
        topLevel.append({false, index});
    else
        segments[row.segment].rows.append(index);
    return index;
}
