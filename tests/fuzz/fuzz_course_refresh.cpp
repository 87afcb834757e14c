// The refresh reply: any body leaves the course row and the stored user state
// exactly as the documents in memory hold them, and the documents walk.
#include "FuzzSupport.h"
#include "library/CourseContent.h"
#include "net/CourseRefresh.h"
#include "store/UserStates.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Reset inserts the row under these two ids, Read is handed them and Stored selects by them, so
// the three must keep using the same pair.
const QByteArray Lid = QByteArray::fromHex("0102030405060708090a0b0c");
const QByteArray Cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");

// What the course row holds now, as the documents course opening reads.
CourseDocuments Stored()
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT info, data FROM courses WHERE lid = ? AND cid = ?"));
    query.addBindValue(Lid);
    query.addBindValue(Cid);
    // A missing row aborts here, so a reply that made the row vanish cannot pass as one that left
    // empty documents.
    FUZZ_CHECK(query.exec() && query.next());
    CourseDocuments stored;
    stored.info = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
    stored.data = QJsonDocument::fromJson(query.value(1).toByteArray()).array();
    stored.userState = UserStates::Load(Lid);
    return stored;
}

// Both tables are emptied first, so no row that an earlier input left there can influence this
// one.
void Reset()
{
    QSqlQuery query;
    query.exec(QStringLiteral("DELETE FROM courses"));
    query.exec(QStringLiteral("DELETE FROM metas"));
    // The empty array and object match the fresh CourseDocuments given to Read, so a reply that
    // changes nothing still passes the comparisons.
    query.prepare(QStringLiteral("INSERT INTO courses (lid, cid, data, info) VALUES (?, ?, '[]', '{}')"));
    query.addBindValue(Lid);
    query.addBindValue(Cid);
    FUZZ_CHECK(query.exec());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reset();
    CourseDocuments documents;
    CourseRefresh::Read(Fuzz::Bytes(data, size), Lid, Cid, documents);
    const CourseDocuments stored = Stored();
    FUZZ_CHECK(stored.info == documents.info);
    FUZZ_CHECK(stored.data == documents.data);
    FUZZ_CHECK(stored.userState == documents.userState);
    const CourseContent content = CourseContent::Parse(QDir(QStringLiteral("/course")), documents.data,
                                                       documents.userState);
    // An item gives at most one row: three items may give two rows, but four would abort.
    FUZZ_CHECK(content.rows.size() <= documents.data.size());
    CourseContent::ImageNames(documents.data);
    return 0;
}
