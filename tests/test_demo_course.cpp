// The demo course as the program reads it. tools/make-demo-course.sh writes
// the course documents (here without media, which is quick); the program's
// own content model must find the segments, the gate, the exams and the
// lectures that the demo and the end-to-end runs rely on. When the full course
// has been made (the "democourse" build target), its media files are checked
// against the sizes the documents give.

#include "library/CourseContent.h"
#include "library/JsonRead.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The library and course folders are named by these two, and the link in the manifest is built
// from them in the same order.
const QString lid = QStringLiteral("de30000000000000000000e1");
const QString cid = QStringLiteral("de30000000000000000000f1");
// Bytes in front of the media data. The sizes in the documents leave them out, so a file is this
// much longer than its listed size.
const int headerLength = 184;   // version 3
// The item's identifier stands in the header from here on, as 12 raw bytes (13 to 24).
const int idOffset = 13;

// Identifiers are "de30", 18 zeros and a two-digit role.
QString Id(const char* role)
{
    // Id("b1") has 4 + 18 + 2 = 24 hexadecimal digits, which is 12 bytes once decoded.
    return QStringLiteral("de30") + QString(18, QLatin1Char('0')) + QLatin1String(role);
}

// A file that cannot be opened, is not valid JSON or holds no object at its top gives an empty
// object, so callers notice failure by the missing content.
QJsonObject ReadObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The quick documents and the full course share this layout, so both are found through here.
QString CourseFile(const QString& out)
{
    return QDir(out).filePath(QStringLiteral("root/%1/%2/course.json").arg(lid, cid));
}

// The rows' identifiers in hexadecimal, in display order.
QStringList RowIds(const CourseContent& content, const QVector<int>& rows)
{
    QStringList ids;
    // A segment holds indexes into content.rows, not the rows themselves.
    for (const int index : rows)
        ids << JsonRead::IdHex(content.rows.at(index).id);
    return ids;
}

int RowOf(const CourseContent& content, const QString& id)
{
    for (int index = 0; index < content.rows.size(); ++index) {
        if (JsonRead::IdHex(content.rows.at(index).id) == id)
            return index;
    }
    // -1 is no valid index for rows.at(), so an identifier must be known to exist before the
    // result is used.
    return -1;
}

// The course documents with every media size taken out.
QJsonArray WithoutSizes(QJsonArray items)
{
    // toObject() returns a copy, so the changed item has to be put back. The array came by value,
    // which leaves the caller's untouched.
    for (int index = 0; index < items.size(); ++index) {
        QJsonObject item = items.at(index).toObject();
        item.remove(QStringLiteral("size"));
        items[index] = item;
    }
    return items;
}

// The full course made by the build target, if there is one.
QString MadeCourse()
{
    // The environment variable, when set, takes the place of the build folder's course.
    const QString folder = qEnvironmentVariableIsSet("MARENDO_DEMO_COURSE")
                               ? qEnvironmentVariable("MARENDO_DEMO_COURSE")
                               : QStringLiteral(MARENDO_BINARY_DIR "/demo-course");
    // The stamp file marks a made course. Without it the result is empty and the media test skips
    // itself.
    return QFile::exists(QDir(folder).filePath(QStringLiteral("made.stamp"))) ? folder : QString();
}
} // namespace

// initTestCase runs the generator once and parses its output. The tests then share document and
// content and change neither, so they do not depend on each other's order.
class TestDemoCourse : public QObject {
    Q_OBJECT

private:
    QTemporaryDir out;
    // The course document as JSON: "data" holds the items, "info" the course's name and picture.
    QJsonObject document;
    // Nothing is read from this folder. Parse only builds picture paths from it, which
    // picturesAreNamedForFetching compares in full.
    QDir folder{QStringLiteral("/demo/course")};
    CourseContent content;

private slots:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        QProcess generator;
        // The script's error output is merged in, so that the failure message below shows it.
        generator.setProcessChannelMode(QProcess::MergedChannels);
        generator.start(QStringLiteral("bash"),
                        {QStringLiteral(MARENDO_SOURCE_DIR "/tools/make-demo-course.sh"),
                         QStringLiteral("--json-only"), out.path()});
        // This is also false when bash could not be started, not only after the 60 seconds.
        QVERIFY(generator.waitForFinished(60000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
                 generator.readAll().constData());
        document = ReadObject(CourseFile(out.path()));
        QVERIFY(!document.isEmpty());
        // The empty last argument stands for a learner who has passed nothing.
        // checkpointGatesTheLastSegment hands in a passed exam there.
        content = CourseContent::Parse(folder, document.value(QStringLiteral("data")).toArray(),
                                       QJsonObject());
    }

    void threeSegmentsInOrder()
    {
        // Three top-level entries, all of them segments, mean that no item lies outside a segment.
        QCOMPARE(content.topLevel.size(), 3);
        QCOMPARE(content.segments.size(), 3);
        for (const CourseContent::Entry& entry : content.topLevel)
            QVERIFY(entry.segment);
        QCOMPARE(content.segments.at(0).title, QStringLiteral("Getting started"));
        QCOMPARE(content.segments.at(1).title, QStringLiteral("Pictures and sound"));
        QCOMPARE(content.segments.at(2).title, QStringLiteral("Going further"));
        QCOMPARE(RowIds(content, content.segments.at(0).rows),
                 QStringList({Id("b1"), Id("b2"), Id("b3"), Id("b4")}));
        QCOMPARE(RowIds(content, content.segments.at(1).rows),
                 QStringList({Id("b5"), Id("b6"), Id("b7")}));
        QCOMPARE(RowIds(content, content.segments.at(2).rows), QStringList({Id("b8"), Id("b9")}));

        // One type for each row from b1 to b9, running on across the segments (4 + 3 + 2).
        const QStringList types = {QStringLiteral("vid"), QStringLiteral("txt"), QStringLiteral("txt"),
                                   QStringLiteral("exm"), QStringLiteral("vid"), QStringLiteral("aud"),
                                   QStringLiteral("exm"), QStringLiteral("vid"), QStringLiteral("dls")};
        // A failed QCOMPARE leaves the test, so the loop below cannot read past the end of types.
        QCOMPARE(content.rows.size(), types.size());
        for (int index = 0; index < content.rows.size(); ++index) {
            const ContentRow& row = content.rows.at(index);
            // Numbers start at 1 and do not begin again in a new segment: b5, at index 4, is
            // number 5.
            QCOMPARE(row.number, index + 1);
            QCOMPARE(row.type, types.at(index));
            QVERIFY2(!row.title.isEmpty() && !row.description.isEmpty(), qPrintable(row.type));
            QVERIFY(row.seconds > 0);
        }
        // The demo needs one title in a right-to-left script, and b3 carries it.
        QVERIFY(content.rows.at(RowOf(content, Id("b3"))).title.isRightToLeft());

        const QJsonObject info = document.value(QStringLiteral("info")).toObject();
        QCOMPARE(info.value(QStringLiteral("name")).toString(), QStringLiteral("Digital Media Basics"));
        QCOMPARE(info.value(QStringLiteral("img")).toString(), QStringLiteral("demo-course.png"));
    }

    void checkpointGatesTheLastSegment()
    {
        const int checkpoint = RowOf(content, Id("b7"));
        QVERIFY(checkpoint >= 0);
        for (int index = 0; index < content.rows.size(); ++index) {
            // Segments count from 0, so 2 is the last. The checkpoint b7 is at index 6: rows 7 and
            // 8 have gate 6, and rows 0 to 6, the checkpoint included, have -1.
            const bool gated = content.rows.at(index).segment == 2;
            QCOMPARE(content.rows.at(index).gate, gated ? checkpoint : -1);
        }
        // Passed, the checkpoint gates nothing.
        const CourseContent passed = CourseContent::Parse(
            folder, document.value(QStringLiteral("data")).toArray(),
            QJsonObject{{QStringLiteral("exams"), QJsonArray{Id("b7")}}});
        QVERIFY(passed.rows.at(checkpoint).exam.passed);
        // Only the exam named in the list is passed; b4 was not named and stays open.
        QVERIFY(!passed.rows.at(RowOf(passed, Id("b4"))).exam.passed);
    }

    void exams_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("preq");
        QTest::addColumn<bool>("online");
        // The values follow the order of the columns above: 3 questions, a mark of 50, 5 minutes,
        // a wait of 2, no prerequisite, online.
        QTest::newRow("warm-up, online") << Id("b4") << 3 << 50 << 5 << 2 << false << true;
        QTest::newRow("checkpoint, timed prerequisite") << Id("b7") << 4 << 75 << 2 << 1 << true << false;
    }

    void exams()
    {
        QFETCH(QString, id);
        const int index = RowOf(content, id);
        QVERIFY(index >= 0);
        const ExamInfo& exam = content.rows.at(index).exam;
        // QTEST compares with the column of that name in the current data row.
        QTEST(exam.count, "questions");
        QTEST(exam.mark, "mark");
        QTEST(exam.minutes, "minutes");
        QTEST(exam.wait, "wait");
        QTEST(exam.preq, "preq");
        QTEST(exam.online, "online");
        QVERIFY(!exam.passed);
        for (const QJsonValue& value : exam.questions) {
            const QJsonObject question = value.toObject();
            // The 24 hexadecimal digits must decode to 12 bytes.
            QCOMPARE(JsonRead::Id(question.value(QStringLiteral("_id"))).size(), 12);
            QVERIFY(!question.value(QStringLiteral("desc")).toString().isEmpty());
            QCOMPARE(question.value(QStringLiteral("opts")).toArray().size(), 4);
        }
    }

    void lectures_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("picture");
        QTest::newRow("welcome, 720p") << Id("b1") << false << false << QString();
        QTest::newRow("storage, 1080p and light") << Id("b5") << false << true << QString();
        QTest::newRow("listening, audio") << Id("b6") << true << false << QStringLiteral("demo-audio.png");
        QTest::newRow("streaming, large") << Id("b8") << false << false << QString();
    }

    void lectures()
    {
        QFETCH(QString, id);
        QFETCH(bool, light);
        const int index = RowOf(content, id);
        QVERIFY(index >= 0);
        // index was checked above, since at() must not be given -1.
        const MediaItem& media = content.rows.at(index).media;
        QTEST(media.audio, "audio");
        QTEST(media.image, "picture");
        QVERIFY(media.seconds >= 60);
        QVERIFY(media.cdn[0] != 0);
        // The second entry is set exactly for the lecture that has a light file, and must be 0 for
        // the others.
        QCOMPARE(media.cdn[1] != 0, light);
        // One chapter per slide: from the start, rising, inside the lecture.
        QVERIFY(media.chapters.size() >= 4);
        QCOMPARE(media.chapters.first().time, 0.0);
        // Each chapter is compared with the one before it, and two at the same time fail. As the
        // times rise, checking the last against the length covers them all.
        for (int chapter = 1; chapter < media.chapters.size(); ++chapter)
            QVERIFY(media.chapters.at(chapter).time > media.chapters.at(chapter - 1).time);
        QVERIFY(media.chapters.last().time < media.seconds);
        for (const Chapter& chapter : media.chapters)
            QVERIFY(!chapter.name.isEmpty());
    }

    void picturesAreNamedForFetching()
    {
        // The names are collected from the raw items, while the loop below takes the pictures from
        // the parsed text, so the two are checked against each other.
        const QStringList named = CourseContent::ImageNames(document.value(QStringLiteral("data")).toArray());
        QVERIFY(named.contains(QStringLiteral("demo-audio.png")));
        QVERIFY(named.contains(QStringLiteral("demo-q-aspect.png")));   // a question's picture
        // Every picture a text shows is fetched, and points into the "data" folder.
        const QRegularExpression source(QStringLiteral("src=\"([^\"]*)\""));
        // The count keeps the loop honest: if the pattern matched nothing, no check inside would
        // run and the test would pass.
        int shown = 0;
        for (const ContentRow& row : content.rows) {
            if (row.kind != ContentRow::TextKind)
                continue;
            auto match = source.globalMatch(row.html);
            while (match.hasNext()) {
                const QString path = match.next().captured(1);
                const QString name = QFileInfo(path).fileName();
                // A picture x.png has to appear as /demo/course/data/x.png, directly in the folder
                // and not deeper.
                QCOMPARE(path, folder.filePath(QStringLiteral("data")) + QLatin1Char('/') + name);
                QVERIFY2(named.contains(name), qPrintable(name));
                ++shown;
            }
        }
        QCOMPARE(shown, 4);
    }

    // Needs the full course (cmake --build build --target democourse).
    void madeMediaMatchTheDocuments()
    {
        const QString made = MadeCourse();
        if (made.isEmpty())
            QSKIP("the full demo course has not been made (build target democourse)");
        const QJsonObject full = ReadObject(CourseFile(made));
        const QJsonArray items = full.value(QStringLiteral("data")).toArray();
        // The quick run has no media to measure, so sizes are left out. All else must be equal,
        // which lets the tests above speak for the full course too.
        QCOMPARE(WithoutSizes(items), WithoutSizes(document.value(QStringLiteral("data")).toArray()));
        QCOMPARE(full.value(QStringLiteral("info")), document.value(QStringLiteral("info")));

        // The media and images folders lie beside course.json.
        const QDir course(QFileInfo(CourseFile(made)).absolutePath());
        const CourseContent walked = CourseContent::Parse(course, items, QJsonObject());
        int files = 0;
        for (const ContentRow& row : walked.rows) {
            if (row.kind != ContentRow::MediaKind)
                continue;
            // Variant 0 is the normal file, named by the identifier alone; variant 1 is the light
            // one, with an L before the extension.
            for (int variant = 0; variant < 2; ++variant) {
                const QString name = JsonRead::IdHex(row.id) + (variant ? QStringLiteral("L") : QString())
                                     + QStringLiteral(".mave");
                QFile file(course.filePath(QStringLiteral("media/") + name));
                // Size 0 says that there is no such variant, and then no file may lie there
                // either.
                if (row.media.size[variant] == 0) {
                    QVERIFY2(!file.exists(), qPrintable(name));
                    continue;
                }
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
                // A listed size of 1000 means a file of 1184 bytes.
                QCOMPARE(file.size(), headerLength + row.media.size[variant]);
                const QByteArray header = file.read(headerLength);
                QCOMPARE(int(header.at(0)), 3);
                // The identifier in the header catches a file stored under another item's name.
                QCOMPARE(header.mid(idOffset, 12), row.id);
                ++files;
            }
        }
        // Four media rows (b1, b5, b6, b8) give one file each, and b5 adds its light one.
        QCOMPARE(files, 5);
        // The demo wants a small lecture and a large one: b1 stays under 4 MiB and b8 goes over 10
        // MiB.
        QVERIFY(walked.rows.at(RowOf(walked, Id("b1"))).media.size[0] < 4 * 1024 * 1024);
        QVERIFY(walked.rows.at(RowOf(walked, Id("b8"))).media.size[0] > 10 * 1024 * 1024);
        QVERIFY(walked.rows.at(RowOf(walked, Id("b5"))).media.size[1] > 0);

        QStringList pictures = CourseContent::ImageNames(items);
        // The course's own picture is named in "info", not in an item, so it is added by hand.
        pictures << full.value(QStringLiteral("info")).toObject().value(QStringLiteral("img")).toString();
        // size() is 0 for a missing file as well, so one check covers both missing and empty.
        for (const QString& name : pictures)
            QVERIFY2(QFileInfo(course.filePath(QStringLiteral("images/") + name)).size() > 0, qPrintable(name));

        // The manifest the demo starts from gives the same full sizes.
        const QJsonObject manifest = ReadObject(QDir(made).filePath(QStringLiteral("demo.json")));
        QCOMPARE(manifest.value(QStringLiteral("link")).toString(),
                 QStringLiteral("https://app.marendo.example/%1/%2").arg(lid, cid));
        for (const QJsonValue& entry : manifest.value(QStringLiteral("items")).toArray()) {
            const QJsonObject listed = entry.toObject().value(QStringLiteral("files")).toObject();
            // The manifest counts whole files, header included. JSON numbers arrive as doubles,
            // and QCOMPARE wants both sides of one type, hence the conversion.
            for (auto file = listed.begin(); file != listed.end(); ++file)
                QCOMPARE(QFileInfo(course.filePath(QStringLiteral("media/") + file.key())).size(),
                         qint64(file.value().toDouble()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDemoCourse)
#include "test_demo_course.moc"
