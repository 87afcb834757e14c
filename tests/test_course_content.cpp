/*
 * Checks how a course's JSON item list and the user's JSON state become numbered rows, segments,
 * exam gates and media details. Most tests are Qt Test pairs: a "_data" slot fills a table, and
 * the slot of the same name runs once per table row. Fixtures pass through the helpers below into
 * CourseContent::Parse. The result is then compared field by field or flattened by Outline() and
 * Gates() into a short string that shows order, numbering and links at once. The JsonRead readers
 * are also tested directly, because their defaults for wrong types explain many of the expected
 * walks.
 */
#include "library/CourseContent.h"
#include "library/JsonRead.h"
#include "support/PathSpelling.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <numeric>

namespace {
// Fixtures are written with single quotes to keep them readable.
QByteArray Json(const char* text)
{
    // Every single quote is replaced, so a fixture cannot hold an apostrophe as text. Double
    // quotes pass through, which lets already converted text go through here a second time
    // unchanged.
    return QByteArray(text).replace('\'', '"');
}

// A fixture that does not parse is a mistake in the test itself.
QJsonDocument Document(const char* text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(Json(text), &error);
    // qFatal ends the whole run. QVERIFY would not work here, since on failure it returns without
    // a value and this function has to return a document.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture %s: %s", text, qPrintable(error.errorString()));
    return document;
}

// Reads one bare JSON value by wrapping it in an array, because the document's root is taken as an
// array here: "5" becomes "[5]" and element 0 is the number 5.
QJsonValue Value(const char* text)
{
    // The temporary string behind qPrintable lives until the end of the full expression, so the
    // pointer stays valid while Document() parses it.
    return Document(qPrintable(QStringLiteral("[%1]").arg(QString::fromUtf8(text)))).array().at(0);
}

// A relative folder that need not exist. Picture paths expected from it are therefore worked out
// against the current directory.
const QDir courseFolder(QStringLiteral("course"));

// The default user state "{}" means no preview bit and no passed exams. Both texts must be valid
// JSON, or Document() aborts; broken input is tested through CourseContent::FromJson instead.
CourseContent Walk(const char* items, const char* userState = "{}")
{
    return CourseContent::Parse(courseFolder, Document(items).array(), Document(userState).object());
}

// The only row of a one-item course.
ContentRow OnlyRow(const char* items)
{
    const CourseContent content = Walk(items);
    // The size check keeps first() from being called on an empty list. With no row or several, the
    // caller gets a default ContentRow.
    return content.rows.size() == 1 ? content.rows.first() : ContentRow();
}

// Joins number and title without a separator, so row 1 titled "a" reads "1a".
QString RowText(const CourseContent& content, int index)
{
    const ContentRow& row = content.rows.at(index);
    return QString::number(row.number) + row.title;
}

// "1a S{2b 3c}": top-level rows and segments with their rows, in order.
QString Outline(const CourseContent& content)
{
    QStringList parts;
    for (const CourseContent::Entry& entry : content.topLevel) {
        // entry.index has two meanings: a position in content.rows when the entry is a row, and
        // one in content.segments when it is a segment. The flag must be tested before the index
        // is used.
        if (!entry.segment) {
            parts << RowText(content, entry.index);
            continue;
        }
        const ContentSegment& segment = content.segments.at(entry.index);
        QStringList rows;
        // A segment stores positions in content.rows, not rows of its own, so the same RowText()
        // serves both levels.
        for (const int index : segment.rows)
            rows << RowText(content, index);
        // A segment without rows still appears, as "S{}", so a test can tell an empty segment from
        // a dropped one.
        parts << segment.title + QLatin1Char('{') + rows.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return parts.join(QLatin1Char(' '));
}

// Every row is listed exactly once, where its own segment index says.
bool RowsMatchTheirPlaces(const CourseContent& content)
{
    // Collects the row indexes reachable from the top level and from the segments, leaving out
    // those whose own segment field disagrees with the place they were found in.
    QVector<int> listed;
    for (const CourseContent::Entry& entry : content.topLevel) {
        // A segment value of -1 marks a row that stands at the top level.
        if (!entry.segment && content.rows.at(entry.index).segment == -1)
            listed << entry.index;
    }
    for (int segment = 0; segment < content.segments.size(); ++segment) {
        for (const int index : content.segments.at(segment).rows) {
            if (content.rows.at(index).segment == segment)
                listed << index;
        }
    }
    // After sorting, the list must equal 0..n-1. With three rows, {0,2,1} sorts to {0,1,2} and
    // passes; a row listed twice gives {0,1,1,2}, and a lost or misplaced one gives {0,2}, so both
    // fail.
    std::sort(listed.begin(), listed.end());
    QVector<int> all(content.rows.size());
    std::iota(all.begin(), all.end(), 0);
    return listed == all;
}

// "a:- e:- b:e": each row's title and the title of its gating exam.
QString Gates(const CourseContent& content)
{
    // A gate is the position of an exam in content.rows, and a negative value means no gate.
    // Showing the exam's title keeps the expected strings readable.
    QStringList parts;
    for (const ContentRow& row : content.rows) {
        const QString gate = row.gate < 0 ? QStringLiteral("-") : content.rows.at(row.gate).title;
        parts << row.title + QLatin1Char(':') + gate;
    }
    return parts.join(QLatin1Char(' '));
}
}  // namespace

// Qt Test finds the private slots through the meta-object and calls them in order of declaration.
// Slots ending in "_data" are not run as tests but fill the table for their partner.
class TestCourseContent : public QObject {
    Q_OBJECT

private slots:
    void walkShowsGroupsAndNumbersItems_data()
    {
        // The column types and names must match the QFETCH lines of the partner slot exactly; a
        // mismatch stops the test at run time, not at compile time.
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QByteArray>("userState");
        QTest::addColumn<QString>("outline");
        const auto row = [](const char* name, const char* items, const char* userState, const char* outline) {
            QTest::newRow(name) << Json(items) << Json(userState) << QString::fromUtf8(outline);
        };
        row("empty array", "[]", "{}", "");
        // Rows met before a segment stay at the top level, and the count goes on inside it: a and
        // b take 1 and 2, so c is 3 within S.
        row("rows before the first segment",
            "[{'type':'txt','name':'a','stat':1},{'type':'dls','name':'b','stat':1},"
            "{'type':'seg','name':'S','stat':1},{'type':'txt','name':'c','stat':1}]",
            "{}", "1a 2b S{3c}");
        // The counter is not reset at T, so c is 3. One non-zero entry in 'cdn' is enough for b to
        // be shown.
        row("numbering runs across segments",
            "[{'type':'seg','name':'S','stat':1},{'type':'txt','name':'a','stat':1},"
            "{'type':'vid','_id':'5e1d00000000000000000001','name':'b','stat':1,'cdn':[1,0]},{'type':'seg','name':'T','stat':1},"
            "{'type':'exm','name':'c','stat':1}]",
            "{}", "S{1a 2b} T{3c}");
        row("segment without items",
            "[{'type':'seg','name':'S','stat':1},{'type':'seg','name':'T','stat':1},"
            "{'type':'txt','name':'a','stat':1}]",
            "{}", "S{} T{1a}");
        // A stat of 2 shows an item just as 1 does. The hidden b uses up no number, so c becomes
        // 2.
        row("hidden item takes no number",
            "[{'type':'txt','name':'a','stat':1},{'type':'txt','name':'b','stat':0},"
            "{'type':'txt','name':'c','stat':2}]",
            "{}", "1a 2c");
        // A missing stat, the text '1' and the fraction 0.5 read as 0 and hide the item. The value
        // -1 is a non-zero integer, so d is shown.
        row("missing or non-integer stat hides",
            "[{'type':'txt','name':'a'},{'type':'txt','name':'b','stat':'1'},"
            "{'type':'txt','name':'c','stat':0.5},{'type':'txt','name':'d','stat':-1}]",
            "{}", "1d");
        // A hidden segment does not close the one before it: T is dropped and b lands in S.
        row("hidden segment: its items join the previous one",
            "[{'type':'seg','name':'S','stat':1},{'type':'txt','name':'a','stat':1},"
            "{'type':'seg','name':'T','stat':0},{'type':'txt','name':'b','stat':1}]",
            "{}", "S{1a 2b}");
        // With no shown segment before it, the item has nothing to join and stays at the top
        // level.
        row("hidden first segment leaves items at top level",
            "[{'type':'seg','name':'S','stat':0},{'type':'txt','name':'a','stat':1}]",
            "{}", "1a");
        // Bit 0 of 'confs' overrides a stat of 0 for both items and segments, so S opens and b
        // takes number 2.
        row("preview bit shows hidden items and segments",
            "[{'type':'txt','name':'a','stat':1},{'type':'seg','name':'S','stat':0},"
            "{'type':'txt','name':'b','stat':0},{'type':'txt','name':'c','stat':1}]",
            "{'confs':1}", "1a S{2b 3c}");
        // The bit is masked out, not compared: 3 is binary 11 and has bit 0 set, while the 2 in
        // the next row is binary 10 and has not.
        row("preview bit among other bits",
            "[{'type':'txt','name':'a','stat':0}]", "{'confs':3}", "1a");
        row("other bits are no preview",
            "[{'type':'txt','name':'a','stat':0}]", "{'confs':2}", "");
        row("preview bit that is no integer",
            "[{'type':'txt','name':'a','stat':0}]", "{'confs':'1'}", "");
        // For e the list [0] is enough: the list must hold an entry, but that entry may be 0. A
        // missing list and the number 7 count as no hosts.
        row("media without delivery hosts is hidden",
            "[{'type':'vid','name':'a','stat':1,'cdn':[]},{'type':'aud','name':'b','stat':1,'cdn':[]},"
            "{'type':'vid','name':'c','stat':1},{'type':'vid','name':'d','stat':1,'cdn':7},"
            "{'type':'aud','_id':'5e1d00000000000000000001','name':'e','stat':1,'cdn':[0]},{'type':'txt','name':'f','stat':1}]",
            "{}", "1e 2f");
        // Here a has no identifier, b's is one digit short and c's is a number, so none of them
        // makes a row. The uppercase digits of e are accepted.
        row("media without a valid identifier is left out",
            "[{'type':'vid','name':'a','stat':1,'cdn':[1]},{'type':'aud','_id':'5e1d0000000000000000001','name':'b','stat':1,'cdn':[1]},"
            "{'type':'vid','_id':5,'name':'c','stat':1,'cdn':[1]},{'type':'txt','name':'d','stat':1},"
            "{'type':'aud','_id':'5E1D00000000000000000001','name':'e','stat':1,'cdn':[1]}]",
            "{}", "1d 2e");
        row("preview does not show media without hosts",
            "[{'type':'vid','name':'a','stat':0,'cdn':[]}]", "{'confs':1}", "");
        // Items with an unknown or missing type are dropped before numbering, so b takes 2
        // directly after a.
        row("unknown types make no row and take no number",
            "[{'type':'txt','name':'a','stat':1},{'type':'pdf','name':'x','stat':1},"
            "{'name':'y','stat':1},{'type':'VID','name':'z','stat':1,'cdn':[1]},"
            "{'type':'txt','name':'b','stat':1}]",
            "{}", "1a 2b");
        // The text item inside the nested array is not looked for; only objects standing directly
        // in the list count.
        row("items that are no objects are skipped",
            "[1,'txt',null,[{'type':'txt','name':'x','stat':1}],true,"
            "{'type':'txt','name':'a','stat':1}]",
            "{}", "1a");
    }

    void walkShowsGroupsAndNumbersItems()
    {
        QFETCH(QByteArray, items);
        QFETCH(QByteArray, userState);
        QFETCH(QString, outline);
        // The fixtures were converted when the table was filled. Walk() converts them again, which
        // changes nothing as no single quotes are left.
        const CourseContent content = Walk(items.constData(), userState.constData());
        QCOMPARE(Outline(content), outline);
        // Outline() follows the lists downward; this checks the way back, that each row's own
        // segment field names the list holding it.
        QVERIFY(RowsMatchTheirPlaces(content));
    }

    void prerequisiteExamsGateLaterRows_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QByteArray>("userState");
        QTest::addColumn<QString>("gates");
        const auto row = [](const char* name, const char* items, const char* userState, const char* gates) {
            QTest::newRow(name) << Json(items) << Json(userState) << QString::fromUtf8(gates);
        };
        row("exam without prerequisite flag",
            "[{'type':'exm','name':'e','stat':1,'exam':{'preq':0}},{'type':'txt','name':'a','stat':1}]",
            "{}", "e:- a:-");
        // The gate takes effect after the exam itself, so e has none, and rows before it are
        // untouched.
        row("prerequisite gates every later row",
            "[{'type':'txt','name':'a','stat':1},{'type':'exm','name':'e','stat':1,'exam':{'preq':1}},"
            "{'type':'txt','name':'b','stat':1},{'type':'vid','_id':'5e1d00000000000000000001','name':'c','stat':1,'cdn':[1]}]",
            "{}", "a:- e:- b:e c:e");
        // Each row holds one gate, the nearest prerequisite before it. f still sees e, then takes
        // over, so b names f and reaches e through f's own gate. A flag of 2 counts like 1.
        row("chained prerequisites: an exam is gated by the previous gate",
            "[{'type':'exm','name':'e','stat':1,'exam':{'preq':1}},{'type':'txt','name':'a','stat':1},"
            "{'type':'exm','name':'f','stat':1,'exam':{'preq':2}},{'type':'txt','name':'b','stat':1}]",
            "{}", "e:- a:e f:e b:f");
        // An exam without the flag is gated like other rows but does not replace or clear the
        // current gate.
        row("plain exam keeps the gate",
            "[{'type':'exm','name':'e','stat':1,'exam':{'preq':1}},{'type':'exm','name':'x','stat':1},"
            "{'type':'txt','name':'a','stat':1}]",
            "{}", "e:- x:e a:e");
        row("gate reaches across segments",
            "[{'type':'seg','name':'S','stat':1},{'type':'exm','name':'e','stat':1,'exam':{'preq':1}},"
            "{'type':'seg','name':'T','stat':1},{'type':'txt','name':'a','stat':1}]",
            "{}", "e:- a:e");
        // A hidden exam makes no row, so there is no position for a gate to point to.
        row("hidden prerequisite gates nothing",
            "[{'type':'exm','name':'e','stat':0,'exam':{'preq':1}},{'type':'txt','name':'a','stat':1}]",
            "{}", "a:-");
        // The gate records the course's structure, not the user's progress. Whether the exam is
        // passed is kept apart, in exam.passed, so code that locks rows has to combine the two.
        row("passed prerequisite still gates",
            "[{'type':'exm','_id':'00000000000000000000000e','name':'e','stat':1,'exam':{'preq':1}},"
            "{'type':'txt','name':'a','stat':1}]",
            "{'exams':['00000000000000000000000e']}", "e:- a:e");
        row("prerequisite flag outside the exam settings",
            "[{'type':'exm','name':'e','stat':1,'preq':1},{'type':'txt','name':'a','stat':1}]",
            "{}", "e:- a:-");
        // The text '1' reads as 0, the same strict rule as for stat.
        row("prerequisite flag that is no integer",
            "[{'type':'exm','name':'e','stat':1,'exam':{'preq':'1'}},{'type':'txt','name':'a','stat':1}]",
            "{}", "e:- a:-");
    }

    void prerequisiteExamsGateLaterRows()
    {
        QFETCH(QByteArray, items);
        QFETCH(QByteArray, userState);
        QFETCH(QString, gates);
        QCOMPARE(Gates(Walk(items.constData(), userState.constData())), gates);
    }

    // Each fixture is a user state whose 'exams' list names passed exams by identifier; the column
    // tells whether the first exam in the partner slot should count as passed.
    void passedExamsComeFromTheUserState_data()
    {
        QTest::addColumn<QByteArray>("userState");
        QTest::addColumn<bool>("passed");
        QTest::newRow("listed") << Json("{'exams':['x','5d1f00aa00000000000000b1']}") << true;
        QTest::newRow("not listed") << Json("{'exams':['5d1f00aa00000000000000b2']}") << false;
        // The list is matched by exact lowercase text, although an item's own '_id' may be written
        // in uppercase.
        QTest::newRow("listed in other case") << Json("{'exams':['5D1F00AA00000000000000B1']}") << false;
        QTest::newRow("no list") << Json("{}") << false;
        QTest::newRow("list that is no array") << Json("{'exams':'5d1f00aa00000000000000b1'}") << false;
        QTest::newRow("list of objects") << Json("{'exams':[{'_id':'5d1f00aa00000000000000b1'}]}") << false;
    }

    void passedExamsComeFromTheUserState()
    {
        QFETCH(QByteArray, userState);
        QFETCH(bool, passed);
        // The second exam is in none of the lists and must stay not passed, which shows that the
        // flag is set per exam and not for the course.
        const CourseContent content = Walk(
            "[{'type':'exm','_id':'5d1f00aa00000000000000b1','stat':1},"
            "{'type':'exm','_id':'5d1f00aa00000000000000b3','stat':1}]",
            userState.constData());
        // The count is checked first, because at() with a position beyond the end would stop the
        // program instead of failing the test.
        QCOMPARE(content.rows.size(), 2);
        QCOMPARE(content.rows.at(0).exam.passed, passed);
        QCOMPARE(content.rows.at(1).exam.passed, false);
    }

    // Kinds are written as plain numbers, so renumbering the kinds in ContentRow fails here. Video
    // and audio share kind 0 and differ only in media.audio; 'txt' and 'dls' share kind 1.
    void typesGiveKinds_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("audio");
        QTest::newRow("vid") << Json("[{'type':'vid','_id':'5e1d00000000000000000001','stat':1,'cdn':[1]}]") << 0 << false;
        QTest::newRow("aud") << Json("[{'type':'aud','_id':'5e1d00000000000000000001','stat':1,'cdn':[1]}]") << 0 << true;
        QTest::newRow("txt") << Json("[{'type':'txt','stat':1}]") << 1 << false;
        QTest::newRow("dls") << Json("[{'type':'dls','stat':1}]") << 1 << false;
        QTest::newRow("exm") << Json("[{'type':'exm','stat':1}]") << 2 << false;
    }

    void typesGiveKinds()
    {
        QFETCH(QByteArray, item);
        QFETCH(int, kind);
        QFETCH(bool, audio);
        const CourseContent content = Walk(item.constData());
        QCOMPARE(content.rows.size(), 1);
        QCOMPARE(content.rows.first().kind, kind);
        // The expected type is read back from the fixture itself, so the row must keep the
        // original type string beside its kind.
        QCOMPARE(content.rows.first().type, QJsonDocument::fromJson(item).array().at(0)["type"].toString());
        QCOMPARE(content.rows.first().media.audio, audio);
    }

    // The unit of 'time' depends on the type: milliseconds for media, minutes for texts and exams.
    // Rows hold seconds in each case.
    void lengthsAreInSeconds_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<qint64>("seconds");
        const auto row = [](const char* name, const char* item, qint64 seconds) {
            QTest::newRow(name) << Json(item) << seconds;
        };
        row("media milliseconds", "[{'type':'vid','_id':'5e1d00000000000000000001','stat':1,'cdn':[1],'time':600000}]", 600);
        // 59999 / 1000 is 59.999, and the fraction is cut off, giving 59.
        row("media rounds toward zero", "[{'type':'aud','_id':'5e1d00000000000000000001','stat':1,'cdn':[1],'time':59999}]", 59);
        // -1999 / 1000 is cut to -1; rounding down would give -2.
        row("negative media rounds toward zero", "[{'type':'vid','_id':'5e1d00000000000000000001','stat':1,'cdn':[1],'time':-1999}]", -1);
        row("media time that is no integer", "[{'type':'vid','_id':'5e1d00000000000000000001','stat':1,'cdn':[1],'time':1500.5}]", 0);
        // 3e10 is a whole number but does not fit 32 bits, so it reads as 0 and the length is 0
        // too.
        row("media time beyond 32 bits", "[{'type':'vid','_id':'5e1d00000000000000000001','stat':1,'cdn':[1],'time':3e10}]", 0);
        row("text minutes", "[{'type':'txt','stat':1,'time':5}]", 300);
        // 2147483647 * 60 = 128849018820. The product needs 64 bits, so the multiplication must be
        // done in qint64 and not in int.
        row("largest text minutes", "[{'type':'dls','stat':1,'time':2147483647}]", Q_INT64_C(128849018820));
        row("text time as text", "[{'type':'txt','stat':1,'time':'12'}]", 0);
        // An exam's time lies in its 'exam' object: 45 * 60 = 2700. The next row shows that a
        // 'time' on the item itself is not used for exams.
        row("exam minutes", "[{'type':'exm','stat':1,'exam':{'time':45}}]", 2700);
        row("exam time outside the settings", "[{'type':'exm','stat':1,'time':45}]", 0);
    }

    void lengthsAreInSeconds()
    {
        QFETCH(QByteArray, item);
        QFETCH(qint64, seconds);
        const ContentRow row = OnlyRow(item.constData());
        QCOMPARE(row.seconds, seconds);
        // Media rows carry their length twice, in the row and in the media part, and both must
        // agree. The cast gives QCOMPARE two operands of one type.
        if (row.kind == ContentRow::MediaKind)
            QCOMPARE(qint64(row.media.seconds), seconds);
    }

    // Int() accepts a number when it is whole and fits 32 bits, however it is written, and gives 0
    // otherwise. A caller cannot tell a stored 0 from a bad value.
    void integersAreExact32Bit_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << QByteArray("7") << 7;
        QTest::newRow("negative") << QByteArray("-7") << -7;
        // JSON has a single number type, so 12.0 and 1e3 are the whole numbers 12 and 1000.
        QTest::newRow("integral fraction") << QByteArray("12.0") << 12;
        QTest::newRow("exponent") << QByteArray("1e3") << 1000;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        // Written as a subtraction because 2147483648 alone does not fit an int, and the minus
        // sign is applied only after the literal has its type.
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("fraction") << QByteArray("1.5") << 0;
        QTest::newRow("beyond 32 bits") << QByteArray("3e10") << 0;
        // One past either end of the range gives 0; the value is neither clamped to the limit nor
        // wrapped around.
        QTest::newRow("just above") << QByteArray("2147483648") << 0;
        QTest::newRow("just below") << QByteArray("-2147483649") << 0;
        QTest::newRow("text") << QByteArray("\"12\"") << 0;
        QTest::newRow("boolean") << QByteArray("true") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
        QTest::newRow("array") << QByteArray("[5]") << 0;
    }

    void integersAreExact32Bit()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QCOMPARE(JsonRead::Int(Value(value.constData())), expected);
    }

    void wrongTypesReadAsDefaults()
    {
        const QJsonValue number = Value("5");
        // A value of the wrong type gives an empty result, so callers can chain readers without
        // checking types first.
        QCOMPARE(JsonRead::String(number), QString());
        QCOMPARE(JsonRead::Array(number), QJsonArray());
        QCOMPARE(JsonRead::Object(number), QJsonObject());
        // The matching types are read as well, to show that the readers do not simply return
        // defaults.
        QCOMPARE(JsonRead::String(Value("'a'")), QStringLiteral("a"));
        QCOMPARE(JsonRead::Array(Value("[1]")).size(), 1);
        QCOMPARE(JsonRead::Object(Value("{'a':1}")).size(), 1);
    }

    // The "hex" column is what IdHex() gives back after Id(); an empty string stands for a
    // rejected value.
    void identifiersAre24HexDigits_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("hex");
        const auto row = [](const char* name, const char* value, const char* hex) {
            QTest::newRow(name) << QByteArray(value) << QString::fromLatin1(hex);
        };
        row("lowercase", "'0123456789abcdef01234567'", "0123456789abcdef01234567");
        // The digits are decoded to bytes, so the case of the input is lost and the text comes
        // back in lowercase.
        row("uppercase", "'0123456789ABCDEF01234567'", "0123456789abcdef01234567");
        row("23 digits", "'0123456789abcdef0123456'", "");
        row("25 digits", "'0123456789abcdef012345678'", "");
        row("letter beyond f", "'0123456789abcdefg1234567'", "");
        // This value and the next two have the right length of 24, so the length check alone would
        // let them through. Number parsers often accept a "0x" prefix, a sign or spaces; here each
        // character must be a hex digit.
        row("prefix", "'0x23456789abcdef01234567'", "");
        row("sign", "'+123456789abcdef01234567'", "");
        row("space", "'0123456789abcdef0123456 '", "");
        // U+0663 is a decimal digit in Unicode, so a test with QChar::isDigit would accept it.
        // Only the ASCII digits count here.
        row("digit of another script", "'0123456789abcdef0123456\u0663'", "");
        row("number", "123456789012345678901234", "");
        row("missing", "null", "");
    }

    void identifiersAre24HexDigits()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, hex);
        const QByteArray id = JsonRead::Id(Value(value.constData()));
        // Two hex digits make one byte, so a valid identifier has 12 bytes and a rejected one has
        // none.
        QCOMPARE(id.size(), hex.isEmpty() ? 0 : 12);
        QCOMPARE(JsonRead::IdHex(id), hex);
    }

    void rowsKeepTheirIdentifierBytes()
    {
        // The first identifier starts with a zero byte, so the bytes must be handled by length and
        // not as a C string.
        const CourseContent content = Walk(
            "[{'type':'vid','_id':'00ff10ee20dd30cc40bb50aa','stat':1,'cdn':[1]},"
            "{'type':'txt','_id':'00ff10ee20dd30cc40bb50a','stat':1}]");
        QCOMPARE(content.rows.size(), 2);
        QCOMPARE(content.rows.at(0).id, QByteArray::fromHex("00ff10ee20dd30cc40bb50aa"));
        QCOMPARE(content.rows.at(0).media.id, content.rows.at(0).id);
        // A text item with a 23-digit identifier still makes a row, with an empty id. Media items
        // in that state make no row at all.
        QCOMPARE(content.rows.at(1).id, QByteArray());
    }

    // Broken items leave nothing to show, while a broken user state costs only what it would have
    // added.
    void malformedDocumentsGiveEmptyWalks_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QByteArray>("userState");
        QTest::addColumn<QString>("outline");
        // Item a is hidden and b is shown, so the outline tells whether the preview bit was read:
        // "1a 2b" if it was, "1b" if the state was lost.
        const QByteArray twoItems = Json("[{'type':'txt','name':'a','stat':0},{'type':'txt','name':'b','stat':1}]");
        QTest::newRow("well formed") << twoItems << Json("{'confs':1}") << "1a 2b";
        QTest::newRow("truncated items") << QByteArray("[{\"type\":") << Json("{'confs':1}") << "";
        QTest::newRow("items not json") << QByteArray("vid") << Json("{'confs':1}") << "";
        QTest::newRow("no items") << QByteArray() << QByteArray() << "";
        QTest::newRow("items as an object")
            << Json("{'type':'txt','name':'a','stat':1}") << Json("{'confs':1}") << "";
        // The closing brace is missing, so the whole state is dropped, including the 'confs' value
        // before the break.
        QTest::newRow("truncated state") << twoItems << QByteArray("{\"confs\":1") << "1b";
        QTest::newRow("state as an array") << twoItems << Json("[{'confs':1}]") << "1b";
    }

    void malformedDocumentsGiveEmptyWalks()
    {
        QFETCH(QByteArray, items);
        QFETCH(QByteArray, userState);
        QFETCH(QString, outline);
        // Raw bytes go straight to FromJson; Walk() would abort on the fixtures that do not parse.
        QCOMPARE(Outline(CourseContent::FromJson(courseFolder, items, userState)), outline);
    }

    // Entry 0 of 'size' and 'cdn' belongs to the normal file and entry 1 to the low one. Sizes are
    // 64-bit, host values are 32-bit integers.
    void mediaSizesAndHosts_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<qint64>("normalSize");
        QTest::addColumn<qint64>("lowSize");
        QTest::addColumn<int>("normalHosts");
        QTest::addColumn<int>("lowHosts");
        const auto row = [](const char* name, const char* item, qint64 normalSize, qint64 lowSize,
                            int normalHosts, int lowHosts) {
            QTest::newRow(name) << Json(item) << normalSize << lowSize << normalHosts << lowHosts;
        };
        row("both files", "{'size':[1048576,524288],'cdn':[3,5]}", 1048576, 524288, 3, 5);
        // The second host entry is missing and reads as 0, the same as a size of 0.
        row("no low file", "{'size':[1000,0],'cdn':[1]}", 1000, 0, 1, 0);
        row("largest 32-bit size", "{'size':[2147483647,2147483647],'cdn':[1,1]}",
            Q_INT64_C(2147483647), Q_INT64_C(2147483647), 1, 1);
        // 2147483648 is one more than the largest 32-bit int, so sizes cannot go through
        // JsonRead::Int, which would give 0.
        row("sizes beyond 32 bits", "{'size':[2147483648,6442450944],'cdn':[1,1]}",
            Q_INT64_C(2147483648), Q_INT64_C(6442450944), 1, 1);
        // The value is 2^54. Doubles hold each whole number exactly only up to 2^53, so the size
        // is refused and reads as 0, without affecting the entry beside it.
        row("size beyond exact doubles", "{'size':[18014398509481984,1],'cdn':[1,1]}", 0, 1, 1, 1);
        row("host mask beyond 32 bits", "{'size':[1,1],'cdn':[4294967296,1]}", 1, 1, 0, 1);
        row("values that are no integers", "{'size':[1.5,'7'],'cdn':['1',2.5]}", 0, 0, 0, 0);
        // The two lists are read independently: a bad 'size' leaves the host value 1 in place.
        row("size that is no array", "{'size':5,'cdn':[1]}", 0, 0, 1, 0);
        row("extra values ignored", "{'size':[1,2,3],'cdn':[4,5,6]}", 1, 2, 4, 5);
    }

    void mediaSizesAndHosts()
    {
        QFETCH(QByteArray, item);
        QFETCH(qint64, normalSize);
        QFETCH(qint64, lowSize);
        QFETCH(int, normalHosts);
        QFETCH(int, lowHosts);
        QJsonObject object = QJsonDocument::fromJson(item).object();
        // These three fields are added here to keep the table short. Without a known type, a valid
        // identifier and a non-zero stat the item would make no row to look at.
        object[QStringLiteral("type")] = QStringLiteral("vid");
        object[QStringLiteral("_id")] = QStringLiteral("5e1d00000000000000000001");
        object[QStringLiteral("stat")] = 1;
        const CourseContent content = CourseContent::Parse(courseFolder, QJsonArray{object}, {});
        QCOMPARE(content.rows.size(), 1);
        const MediaItem& media = content.rows.first().media;
        QCOMPARE(media.size[0], normalSize);
        QCOMPARE(media.size[1], lowSize);
        QCOMPARE(media.cdn[0], normalHosts);
        QCOMPARE(media.cdn[1], lowHosts);
    }

    // Runs one audio item through the walk and checks that name, image, length and chapter marks
    // arrive in its media part.
    void mediaKeepsTitleImageAndChapters()
    {
        const MediaItem media = OnlyRow(
            "[{'type':'aud','_id':'5e1d00000000000000000001','name':'Lesson One','img':'cover.png','stat':1,'cdn':[1],'time':125000,"
            "'items':[{'name':'Intro','time':0},'skip',{'name':'Main','time':65},"
            "{'name':'Odd','time':1.5},{'time':90}]}]").media;
        QCOMPARE(media.title, QStringLiteral("Lesson One"));
        QCOMPARE(media.image, QStringLiteral("cover.png"));
        QCOMPARE(media.seconds, 125);
        QStringList chapters;
        for (const Chapter& chapter : media.chapters)
            chapters << chapter.name + QLatin1Char('@') + QString::number(chapter.time);
        // The text 'skip' is no object and makes no chapter. The time 1.5 reads as 0, and a
        // missing name stays empty, giving "@90". Chapter times are already seconds, so 65 is not
        // divided as the item's 125000 ms is.
        QCOMPARE(chapters, QStringList({"Intro@0", "Main@65", "Odd@0", "@90"}));
    }

    void textImagesPointIntoTheDataFolder_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("html");
        // Picture paths come out absolute even though courseFolder is relative.
        const QString data = QDir::current().absoluteFilePath(QStringLiteral("course/data"));
        QTest::newRow("image source") << QByteArray("<img src=/img/a.png>") << "<img src=" + data + "/a.png>";
        QTest::newRow("every occurrence") << QByteArray("/img/a.png and /img/b.png")
                                          << data + "/a.png and " + data + "/b.png";
        QTest::newRow("case-sensitive") << QByteArray("/IMG/a.png /Img/b.png") << "/IMG/a.png /Img/b.png";
        // The replacement works on plain text, not on path parts: "/img" is exchanged wherever it
        // occurs, so "/imgs/x" becomes the data folder followed by "s/x".
        QTest::newRow("inside longer words") << QByteArray("/imgs/x") << data + "s/x";
        QTest::newRow("without slash") << QByteArray("img/a.png") << "img/a.png";
        // A null byte array makes the partner slot leave the 'text' key out, which differs from an
        // empty text.
        QTest::newRow("no text") << QByteArray() << QString();
    }

    void textImagesPointIntoTheDataFolder()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, html);
        QJsonObject item{{"type", "txt"}, {"stat", 1}};
        // A missing 'text' must give empty html, so the key is added only when the table holds a
        // text.
        if (!text.isNull())
            item[QStringLiteral("text")] = QString::fromUtf8(text);
        const CourseContent content = CourseContent::Parse(courseFolder, QJsonArray{item}, {});
        QCOMPARE(content.rows.size(), 1);
        QCOMPARE(content.rows.first().html, html);
    }

    void textImagesPointIntoTheRealDataFolder_data()
    {
        // The helper fills the table and must supply the QString column "spelling" that the
        // partner slot fetches.
        PathSpelling::Table();
    }

    // However the course row spells its folder, the pictures are named by
    // the real path of its "data" folder, the one the text viewer reads from.
    void textImagesPointIntoTheRealDataFolder()
    {
        QFETCH(QString, spelling);
        QTemporaryDir root;
        const QString real = root.filePath("real");
        // The data folder has to exist before the walk, because a canonical path can be worked out
        // only for something on disk; QDir returns an empty string otherwise.
        QVERIFY(QDir().mkpath(real + "/data"));
        const QString path = PathSpelling::Spell(real, spelling, root.filePath("link"));
        // An empty path means that the helper could not produce this spelling, and QDir("") would
        // stand for the current directory.
        QVERIFY(!path.isEmpty());
        const QJsonObject item{{"type", "txt"}, {"stat", 1}, {"text", "<img src=/img/a.png>"}};
        const CourseContent content = CourseContent::Parse(QDir(path), QJsonArray{item}, {});
        QCOMPARE(content.rows.size(), 1);
        // The expected path is made canonical too, since the temporary folder may itself lie
        // behind a symbolic link.
        QCOMPARE(content.rows.first().html, "<img src=" + QDir(real + "/data").canonicalPath() + "/a.png>");
    }

    // MediaIds() works on the raw item list, not on rows, so neither a stat of 0 nor missing hosts
    // leaves an item out.
    void mediaIds_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("video and audio, shown or not")
            << Json("[{'type':'vid','_id':'c0ffee000000000000000001'},"
                    "{'type':'aud','_id':'c0ffee000000000000000002','stat':0},"
                    "{'type':'txt','_id':'c0ffee000000000000000003'},"
                    "{'type':'exm','_id':'c0ffee000000000000000004'},"
                    "{'type':'seg','_id':'c0ffee000000000000000005'}]")
            << QStringList{"c0ffee000000000000000001", "c0ffee000000000000000002"};
        // A repeated identifier is returned once.
        QTest::newRow("once each") << Json("[{'type':'vid','_id':'c0ffee000000000000000001'},"
                                           "{'type':'vid','_id':'c0ffee000000000000000001'}]")
                                   << QStringList{"c0ffee000000000000000001"};
        QTest::newRow("no valid identifier")
            << Json("[{'type':'vid','_id':'c0ffee'},{'type':'vid'},{'type':'aud','_id':5},1,'x']") << QStringList{};
        // The search does not go into 'items', unlike ImageNames(), which does.
        QTest::newRow("nested items are no items of the course")
            << Json("[{'type':'seg','items':[{'type':'vid','_id':'c0ffee000000000000000001'}]}]") << QStringList{};
    }

    void mediaIds()
    {
        QFETCH(QByteArray, items);
        QFETCH(QStringList, ids);
        QStringList found;
        for (const QByteArray& id : CourseContent::MediaIds(QJsonDocument::fromJson(items).array()))
            found << QString::fromLatin1(id.toHex());
        QCOMPARE(found, ids);
    }

    // The search copies are more than lowercase: letters and digits that look alike but have
    // different codes are made the same, and invisible characters are removed.
    void searchCopiesAreLowerCased_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lowered");
        QTest::newRow("latin") << "Intro ABC" << "intro abc";
        QTest::newRow("accents") << QString::fromUtf8("ÄÖÜ Éclair") << QString::fromUtf8("äöü éclair");
        QTest::newRow("greek and cyrillic") << QString::fromUtf8("ΩMEGA ПРИВЕТ")
                                            << QString::fromUtf8("ωmega привет");
        QTest::newRow("persian stays") << QString::fromUtf8("درس Один") << QString::fromUtf8("درس один");
        // The Arabic kaf and yeh become the Persian letters, and the digits ۱۲ become 12, so
        // either keyboard layout finds the title.
        QTest::newRow("arabic keyboard folded") << QString::fromUtf8("كتاب علي ۱۲") << QString::fromUtf8("کتاب علی 12");
        // The right-to-left mark U+200F, the non-joiner U+200C and the vowel mark disappear
        // without leaving a space, so the two halves of the first word close up.
        QTest::newRow("joiners and marks left out")
            << QString::fromUtf8("\u200fمی\u200cروم دَرس") << QString::fromUtf8("میروم درس");
    }

    void searchCopiesAreLowerCased()
    {
        QFETCH(QString, name);
        QFETCH(QString, lowered);
        // The tags are there to show that markup stays in the search copy of a description and is
        // not stripped.
        const QString description = "<b>" + name + "</b>";
        const QJsonObject segment{{"type", "seg"}, {"stat", 1}, {"name", name}, {"desc", description}};
        const QJsonObject item{{"type", "txt"}, {"stat", 1}, {"name", name}, {"desc", description}};
        const CourseContent content = CourseContent::Parse(courseFolder, QJsonArray{segment, item}, {});
        QCOMPARE(content.rows.size(), 1);
        const ContentRow& row = content.rows.first();
        // Title and description keep their original spelling for display; folding touches just the
        // search copies, in rows and segments alike.
        QCOMPARE(row.title, name);
        QCOMPARE(row.description, description);
        QCOMPARE(row.searchTitle, lowered);
        QCOMPARE(row.searchDescription, "<b>" + lowered + "</b>");
        QCOMPARE(content.segments.first().title, name);
        QCOMPARE(content.segments.first().description, description);
        QCOMPARE(content.segments.first().searchTitle, lowered);
        QCOMPARE(content.segments.first().searchDescription, "<b>" + lowered + "</b>");
    }

    // The settings are flattened into one string, so a table row states all expected values in a
    // single line.
    void examValues_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("values");
        const auto row = [](const char* name, const char* item, const char* values) {
            QTest::newRow(name) << Json(item) << QString::fromLatin1(values);
        };
        // The count comes from the number of entries in 'items', not from a setting. An 'online'
        // of 2 comes out as 1, because the flag asks whether the value is non-zero.
        row("all settings",
            "[{'type':'exm','stat':1,'items':[{'q':1},{'q':2},{'q':3}],"
            "'exam':{'time':30,'mark':70,'wait':10,'preq':1,'online':2}}]",
            "count 3 mark 70 minutes 30 wait 10 preq 1 online 1");
        row("no settings", "[{'type':'exm','stat':1}]", "count 0 mark 0 minutes 0 wait 0 preq 0 online 0");
        // A JSON true is no integer and reads as 0, so 'online' stays off. An object in place of
        // the 'items' list gives no questions.
        row("settings of wrong types",
            "[{'type':'exm','stat':1,'items':{'q':1},'exam':{'mark':'70','wait':2.5,'online':true}}]",
            "count 0 mark 0 minutes 0 wait 0 preq 0 online 0");
        row("settings outside the exam object",
            "[{'type':'exm','stat':1,'mark':70,'wait':10,'online':1}]",
            "count 0 mark 0 minutes 0 wait 0 preq 0 online 0");
    }

    void examValues()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, values);
        const ExamInfo exam = OnlyRow(item.constData()).exam;
        // The question list and its separate count must agree.
        QCOMPARE(exam.questions.size(), exam.count);
        QCOMPARE(QStringLiteral("count %1 mark %2 minutes %3 wait %4 preq %5 online %6")
                     .arg(exam.count).arg(exam.mark).arg(exam.minutes).arg(exam.wait)
                     .arg(int(exam.preq)).arg(int(exam.online)),
                 values);
    }

    // ImageNames() visits an item's nested items first, then its own 'img', then its 'imgs', and
    // returns the names in that order.
    void imageNamesAreDepthFirst_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QStringList>("names");
        const auto row = [](const char* name, const char* items, const QStringList& names) {
            QTest::newRow(name) << Json(items) << names;
        };
        row("empty array", "[]", {});
        row("nested items first, then img, then imgs",
            "[{'items':[{'img':'b.png'}],'img':'a.png','imgs':['c.png','d.png']}]",
            {"b.png", "a.png", "c.png", "d.png"});
        // The first item gives a. In the second, the innermost item gives b, its parent's 'imgs'
        // gives c, the sibling gives d, and the outer 'imgs' comes last with e.
        row("deeper nesting in order",
            "[{'img':'a'},{'imgs':['e'],'items':[{'items':[{'img':'b'}],'imgs':['c']},{'img':'d'}]}]",
            {"a", "b", "c", "d", "e"});
        // Names are gathered from the raw list whatever the type or stat, so they include pictures
        // of items that make no row.
        row("hidden and unknown items are named too",
            "[{'type':'vid','stat':0,'img':'a'},{'type':'pdf','imgs':['b']}]", {"a", "b"});
        row("elements that are no objects", "[1,'x.png',['y.png'],{'img':'a.png'}]", {"a.png"});
        row("values of wrong types", "[{'img':5,'imgs':'a.png','items':{'img':'b'}}]", {});
        // Numbers, null and empty strings are passed over, both in 'imgs' and in 'img', and the
        // names around them are kept.
        row("names that are no strings", "[{'imgs':['a',3,null,'','b'],'img':''}]", {"a", "b"});
    }

    void imageNamesAreDepthFirst()
    {
        QFETCH(QByteArray, items);
        QFETCH(QStringList, names);
        QCOMPARE(CourseContent::ImageNames(QJsonDocument::fromJson(items).array()), names);
    }
};

// Builds a main() with a QCoreApplication, so the tests run without a display. The .moc include
// below is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCourseContent)
#include "test_course_content.moc"
