// The plain decisions of the side area: row texts, the search fold, search
// matching, course
// links, what "Delete Files" removes, the night window choices, the media
// menu's entries and the folder of a new course.
#include "library/CourseAdder.h"
#include "library/CourseFiles.h"
#include "library/CourseLink.h"
#include "library/MediaItem.h"
#include "library/MediaMenu.h"
#include "library/RowText.h"
#include "library/SearchFilter.h"
#include "library/SearchFold.h"
#include "settings/NightWindow.h"
#include "store/Database.h"
#include "store/PictureStore.h"
#include "support/SmallVolume.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
const QString Host = QStringLiteral("app.marendo.test");
// Both ids contain letters among their digits, so toUpper() really changes them in the rows about
// capital digits.
const QString Lid = QStringLiteral("0123456789abcdef01234567");
const QString Cid = QStringLiteral("89abcdef0123456789abcdef");

// Creates missing parent folders, so a test can name a deep path at once. The file is closed when
// the helper returns, so its bytes are on disk for the next step. As in any helper, a failed check
// leaves only the helper and not the test.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The program fetched this picture (as the picture fetch records it).
void Fetched(const QString& path)
{
    // The record is made under the canonical path, with links resolved. That path is empty for a
    // file that does not exist, so Write() has to come before this call.
    QVERIFY(PictureStore::Record(QFileInfo(path).canonicalFilePath()));
}

// Counts the records that Fetched() makes, over all folders. A failed query gives -1, which cannot
// be mistaken for an empty table.
int PictureRecords()
{
    QSqlQuery count(QStringLiteral("SELECT count(*) FROM metas WHERE key = 2"));
    return count.next() ? count.value(0).toInt() : -1;
}

// Lists files and folders at every depth, hidden ones included, relative to the folder. The
// iterator has no defined order, so the names are sorted to make the comparison stable.
QStringList Listing(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}
}  // namespace

class TestSideDecisions : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        // Opened once for all tests; init() empties the two tables that they depend on.
        QVERIFY(OpenDatabase());
    }

    // Picture records left by one test would change the count in the next, because
    // PictureRecords() looks at the whole table.
    void init()
    {
        QVERIFY(QSqlQuery().exec(QStringLiteral("DELETE FROM downloads")));
        QVERIFY(QSqlQuery().exec(QStringLiteral("DELETE FROM metas")));
    }

    // Zero and negative lengths give no text at all. Seconds always have two digits, minutes only
    // once there are hours: 330 gives 5:30, but 3930 = 3600 + 330 gives 1:05:30. Hours are not
    // turned into days, so 90000 / 3600 gives 25:00:00.
    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << QString();
        QTest::newRow("negative") << qint64(-5) << QString();
        QTest::newRow("5 s") << qint64(5) << "0:05";
        QTest::newRow("59 s") << qint64(59) << "0:59";
        QTest::newRow("5:30") << qint64(330) << "5:30";
        QTest::newRow("10:00") << qint64(600) << "10:00";
        QTest::newRow("45:00") << qint64(2700) << "45:00";
        QTest::newRow("1:00:00") << qint64(3600) << "1:00:00";
        QTest::newRow("1:05:30") << qint64(3930) << "1:05:30";
        QTest::newRow("past a day") << qint64(90000) << "25:00:00";
    }

    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(RowText::Duration(seconds), text);
    }

    // What counts is whether something readable is left once the tags are gone. A line break and a
    // non-breaking space count as blank, while "&amp;" is an entity that stands for a visible
    // character.
    void descriptionText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("hasText");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces") << " \n\t " << false;
        QTest::newRow("empty tags") << "<p> </p><div><br></div>" << false;
        QTest::newRow("non-breaking space") << "<p>&nbsp;</p>" << false;
        QTest::newRow("plain") << "Read this." << true;
        QTest::newRow("in tags") << "<p><b>x</b></p>" << true;
        QTest::newRow("entity") << "&amp;" << true;
    }

    void descriptionText()
    {
        QFETCH(QString, html);
        QFETCH(bool, hasText);
        QCOMPARE(RowText::HasText(html), hasText);
    }

    void descriptionMarkup()
    {
        // The mark follows the direction: U+200E for left to right, U+200F for right to left.
        QCOMPARE(RowText::Mark(true), QChar(0x200E));
        // Rows built without a configuration record read right to left, its default.
        QVERIFY(!RowText::LeftToRight());
        // Without an argument the mark follows LeftToRight(), which is false here, so it equals
        // Mark(false).
        QCOMPARE(RowText::Mark(), QChar(0x200F));
        QCOMPARE(RowText::Mark(false), QChar(0x200F));
        // Description() puts a style for links in front of the block; Block() gives the bare div.
        // Both set the direction in the markup, so the text does not depend on the widget around
        // it.
        QCOMPARE(RowText::Description(QStringLiteral("<b>x</b>"), false),
                 QStringLiteral("<style>a {color: #FF0}</style><div dir='rtl' style='line-height: 1.1;'><b>x</b></div>"));
        QCOMPARE(RowText::Block(QStringLiteral("<p>y</p>"), true),
                 QStringLiteral("<div dir='ltr' style='line-height: 1.1;'><p>y</p></div>"));
    }

    // Pairs of a text and its folded form. Rows that change a letter stand next to rows where the
    // target letter is given and must stay, so a rule working in the wrong direction is noticed.
    void searchFold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // Takes plain literals and decodes them as UTF-8, so that the rows below can be written in
        // their own script.
        const auto row = [](const char* name, const char* text, const char* folded) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(folded);
        };
        row("latin capitals", "Deep DIVE Into", "deep dive into");
        row("arabic yeh", "علي", "علی");
        row("alef maksura", "موسى", "موسی");
        // The carrier letter is kept and only the hamza is lost: the word stays the same length.
        row("yeh with hamza", "مسائل", "مسایل");
        row("persian yeh stays", "ایران", "ایران");
        row("arabic kaf", "كتاب", "کتاب");
        row("persian kaf stays", "کتاب", "کتاب");
        row("teh marbuta", "مدرسة", "مدرسه");
        row("heh with yeh above", "خانۀ", "خانه");
        row("heh stays", "ماه", "ماه");
        row("alef with madda", "آموزش", "اموزش");
        row("alef with hamza above", "أحمد", "احمد");
        row("alef with hamza below", "إسلام", "اسلام");
        row("alef wasla", "ٱلله", "الله");
        row("waw with hamza", "مؤثر", "موثر");
        // The joiner is removed and not replaced by a space, so the two halves become one word and
        // match a text typed without it.
        row("zero-width non-joiner", "می\u200cروم", "میروم");
        row("zero-width joiner", "ه\u200d", "ه");
        row("tatweel", "کـــتاب", "کتاب");
        // Eight marks separated by seven spaces: the marks vanish and the seven spaces stay, so
        // folding neither trims nor joins white space.
        row("fathatan to sukun", "ً ٌ ٍ َ ُ ِ ّ ْ", "       ");
        row("harakat inside a word", "دَرْسٌ", "درس");
        row("superscript alef", "هٰذا", "هذا");
        // The same letters as above, written as a base letter and a combining mark. Dropping the
        // mark leaves the bare letter, so both spellings fold alike.
        row("hamza and madda as marks", "ا\u0654 ا\u0655 ا\u0653 ه\u0654", "ا ا ا ه");
        row("persian digits", "۰۱۲۳۴۵۶۷۸۹", "0123456789");
        row("arabic-indic digits", "٠١٢٣٤٥٦٧٨٩", "0123456789");
        row("direction marks", "\u200fدرس \u200eIntro \u061cکلاس", "درس intro کلاس");
        // Several rules in one text: the direction mark goes, the capital becomes small, ۱۲ turns
        // into 12, the kaf and the yeh change, and the vowel sign and the joiner disappear.
        row("mixed", "\u200fLesson ۱۲: كتابِ عربي\u200cها", "lesson 12: کتاب عربیها");
        // Markup is folded like any other text, so tag and attribute names become small as well.
        row("html as stored", "<b Class='X'>مدرسة</b>", "<b class='x'>مدرسه</b>");
        row("other persian letters stay", "پچژگ", "پچژگ");
        row("kurdish letters stay", "ێۆەڕڵھ", "ێۆەڕڵھ");
        // Capitals become small but keep their accents: É turns into é and not into e.
        row("accents stay", "Crème Éclair", "crème éclair");
        row("punctuation stays", "،؛؟ ... 42!", "،؛؟ ... 42!");
        // These characters take two UTF-16 units each, and a fold working unit by unit must leave
        // both halves untouched.
        row("outside the basic plane stays", "\U0001F4DA \U0001D400", "\U0001F4DA \U0001D400");
        // A text can fold to nothing, and an empty query matches everything, as the first row of
        // the matching table shows.
        row("only marks", "\u200c\u0640\u064e", "");
        row("empty", "", "");
    }

    void searchFold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(SearchFold::Fold(text), folded);
        // Folding what is folded changes nothing.
        QCOMPARE(SearchFold::Fold(folded), folded);
    }

    // A row matches if the query occurs anywhere in its title or its description. The texts are
    // compared as they are, so both the query and the row have to be folded before the call.
    void searchMatching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("match");
        QTest::newRow("empty query") << QString() << "a" << "b" << true;
        QTest::newRow("in title") << "dive" << "deep dive" << "" << true;
        QTest::newRow("in description") << "over" << "intro" << "an <b>overview</b>" << true;
        // The description is searched with its markup, so "<b>" is found although no reader sees
        // it.
        QTest::newRow("inside a tag") << "<b>" << "intro" << "an <b>overview</b>" << true;
        QTest::newRow("nowhere") << "zzz" << "intro" << "text" << false;
        // "deep" does not match "Deep Dive": the matching does no folding of its own.
        QTest::newRow("case-sensitive") << "deep" << "Deep Dive" << "" << false;
    }

    void searchMatching()
    {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, match);
        QCOMPARE(SearchFilter::Matches(query, title, description), match);
    }

    // Two forms are accepted: an https address on the given host with exactly two ids as its path,
    // and the program's own scheme with the ids alone. Around them white space, a trailing slash,
    // a query and a fragment are tolerated.
    void courseLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("valid");
        const QString good = QStringLiteral("https://%1/%2/%3").arg(Host, Lid, Cid);
        QTest::newRow("support page address") << good << true;
        QTest::newRow("trailing slash") << good + "/" << true;
        QTest::newRow("white space") << "  " + good + "\n" << true;
        QTest::newRow("query and fragment") << good + "?from=mail#top" << true;
        // Host names do not depend on case, so this passes, while the ids further down must be in
        // small digits.
        QTest::newRow("host in capitals") << QStringLiteral("https://APP.marendo.test/%1/%2").arg(Lid, Cid) << true;
        QTest::newRow("plain http") << QStringLiteral("http://%1/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("other host") << QStringLiteral("https://evil.test/%1/%2").arg(Lid, Cid) << false;
        // The host has to be equal as a whole; beginning with the right name is not enough.
        QTest::newRow("host as a prefix") << QStringLiteral("https://%1.evil.test/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("user info") << QStringLiteral("https://me@%1/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("other port") << QStringLiteral("https://%1:8443/%2/%3").arg(Host, Lid, Cid) << false;
        // 24 digits and a correct length do not suffice: capital digits are refused instead of
        // being converted.
        QTest::newRow("capital digits") << QStringLiteral("https://%1/%2/%3").arg(Host, Lid.toUpper(), Cid) << false;
        QTest::newRow("short id") << QStringLiteral("https://%1/%2/%3").arg(Host, Lid.left(23), Cid) << false;
        QTest::newRow("one id") << QStringLiteral("https://%1/%2").arg(Host, Lid) << false;
        QTest::newRow("extra segment") << good + "/x" << false;
        // Resolving the dots would leave a path of two proper ids, so this row makes sure that the
        // path is judged without such tidying.
        QTest::newRow("dot segments") << QStringLiteral("https://%1/x/../%2/%3").arg(Host, Lid, Cid) << false;
        const QString scheme = QStringLiteral("marendo://%1/%2").arg(Lid, Cid);
        // Here the first id stands where a host would be, and the second one is the whole path.
        QTest::newRow("scheme form") << scheme << true;
        QTest::newRow("scheme form, trailing slash") << scheme + "/" << true;
        QTest::newRow("scheme form, white space") << " " + scheme + "\n" << true;
        QTest::newRow("scheme form, query") << scheme + "?from=page" << true;
        // Uses the second id for the capitals, because the first is in the place of the host,
        // which QUrl turns into small letters by itself.
        QTest::newRow("scheme form, capital digits") << QStringLiteral("marendo://%1/%2").arg(Lid, Cid.toUpper()) << false;
        // With a host in front there are three parts, and the first is not an id.
        QTest::newRow("scheme form, host") << QStringLiteral("marendo://%1/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("scheme form, one id") << QStringLiteral("marendo://%1").arg(Lid) << false;
        QTest::newRow("scheme form, extra segment") << scheme + "/x" << false;
        QTest::newRow("scheme form, no slashes") << QStringLiteral("marendo:%1/%2").arg(Lid, Cid) << false;
        QTest::newRow("scheme form, user info") << QStringLiteral("marendo://me@%1/%2").arg(Lid, Cid) << false;
        // White space is tolerated only at the ends; inside it makes the link invalid, even in the
        // query, which is otherwise ignored.
        QTest::newRow("scheme form, space inside") << scheme + "?a b" << false;
        QTest::newRow("not a link") << "hello" << false;
        QTest::newRow("empty") << QString() << false;
    }

    void courseLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, valid);
        // The result is empty for a link that is refused. The expected host is passed in, so the
        // check does not depend on the environment.
        const std::optional<CourseLink::Ids> ids = CourseLink::Parse(link, Host);
        QCOMPARE(bool(ids), valid);
        // The ids may be read only if there are any. When the comparison above fails, the test has
        // already returned, so this branch is not entered with an empty result.
        if (valid) {
            // toHex() gives small digits, the form in which the ids are written above.
            QCOMPARE(ids->lid.toHex(), Lid.toLatin1());
            QCOMPARE(ids->cid.toHex(), Cid.toLatin1());
        }
    }

    // Only the two files of the course's own items go, by their exact names.
    void mediaFilesOfTheItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("normal") << "c0ffee000000000000000001.mave" << true;
        // A capital L after the id names the low variant. A small one, further down, makes it a
        // name the program does not know.
        QTest::newRow("low") << "c0ffee000000000000000001L.mave" << true;
        QTest::newRow("capital digits") << "C0FFEE000000000000000001.mave" << false;
        QTest::newRow("short") << "c0ffee00000000000000001.mave" << false;
        QTest::newRow("other ending") << "c0ffee000000000000000001.mp4" << false;
        QTest::newRow("lower l") << "c0ffee000000000000000001l.mave" << false;
        QTest::newRow("user's file") << "holiday.mave" << false;
        // A well-formed name, but its last digit differs from the id that is passed, so the file
        // belongs to another item.
        QTest::newRow("another course's item") << "c0ffee000000000000000002.mave" << false;
    }

    void mediaFilesOfTheItems()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        // Each row gets a folder of its own with a single file, so the number removed can only be
        // 0 or 1.
        QTemporaryDir folder;
        Write(folder.filePath(name), "x");
        const CourseFiles::Outcome outcome =
            CourseFiles::Delete(folder.path(), {QByteArray::fromHex("c0ffee000000000000000001")}, {});
        QCOMPARE(outcome.removed, removed ? 1 : 0);
        // A file left alone on purpose is not a failure; only one that should have gone and could
        // not would be listed.
        QVERIFY(outcome.failed.isEmpty());
        QCOMPARE(QFile::exists(folder.filePath(name)), !removed);
    }

    // The cover comes first, followed by the pictures of the items in their order. "a.png" is
    // named twice and listed once, while "../c.png" and "d/e.png" contain a path and are left out,
    // so that a course cannot name files beyond its picture folder.
    void picturesNamedByTheCourse()
    {
        const QJsonObject info{{"img", "cover.png"}};
        const QJsonArray items{QJsonObject{{"img", "a.png"}, {"imgs", QJsonArray{"b.png", "../c.png", "a.png"}}},
                               QJsonObject{{"items", QJsonArray{QJsonObject{{"img", "d/e.png"}}}}}};
        QCOMPARE(CourseFiles::Pictures(info, items), (QStringList{"cover.png", "a.png", "b.png"}));
    }

    // A course may be pointed at any folder, so only what the program wrote
    // there for it goes: the user's files and folders stay, another item's
    // file, and a picture the course names that the program never fetched.
    void deleteFilesKeepsTheUsersFiles()
    {
        QTemporaryDir root;
        const QString folder = root.filePath("course");
        const QString outside = root.filePath("outside.png");
        Write(folder + "/c0ffee000000000000000001.mave", "x");
        Write(folder + "/c0ffee000000000000000001L.mave", "x");
        Write(folder + "/c0ffee000000000000000002.mave", "x");
        Write(folder + "/notes.txt", "mine");
        Write(folder + "/holiday.mave", "mine");
        // The right name in the wrong place: media files are taken only from the course folder
        // itself, not from a folder below it.
        Write(folder + "/family/c0ffee000000000000000001.mave", "mine");
        Write(folder + "/data/cover.png", "x");
        Write(folder + "/data/a.png", "x");
        // The course names this picture too, but no record is made for it below, so it counts as
        // the user's own.
        Write(folder + "/data/b.png", "mine");
        Write(folder + "/data/drawing.png", "mine");
        Write(outside, "mine");
        Fetched(folder + "/data/cover.png");
        Fetched(folder + "/data/a.png");
        // Recorded like the other two, but lying outside the course folder. Both the file and its
        // record are expected to survive.
        Fetched(outside);

        const CourseFiles::Outcome outcome =
            CourseFiles::Delete(folder, {QByteArray::fromHex("c0ffee000000000000000001")},
                                {"cover.png", "a.png", "b.png", "missing.png", "../outside.png"});
        // Two media files of the item plus cover.png and a.png make 4. The missing picture is
        // neither counted nor reported as a failure.
        QCOMPARE(outcome.removed, 4);
        QVERIFY(outcome.failed.isEmpty());
        QCOMPARE(Listing(folder), (QStringList{"c0ffee000000000000000002.mave", "data", "data/b.png",
                                                "data/drawing.png", "family", "family/c0ffee000000000000000001.mave",
                                                "holiday.mave", "notes.txt"}));
        QVERIFY(QFile::exists(outside));
        // The records went with their pictures.
        QCOMPARE(PictureRecords(), 1);
    }

    // A course without its folder warns that it is missing, so the folders
    // stay, emptied.
    void deleteFilesKeepsTheFolders()
    {
        QTemporaryDir root;
        const QString folder = root.filePath("course");
        Write(folder + "/c0ffee000000000000000001.mave", "x");
        Write(folder + "/data/cover.png", "x");
        Fetched(folder + "/data/cover.png");
        // One media file and one picture are removed.
        QCOMPARE(CourseFiles::Delete(folder, {QByteArray::fromHex("c0ffee000000000000000001")}, {"cover.png"}).removed, 2);
        QVERIFY(QDir(folder).exists());
        // isEmpty() is also false for a folder that does not exist, so this shows both that the
        // picture folder is still there and that nothing is left in it.
        QVERIFY(QDir(folder + "/data").isEmpty());

        // A folder that is not there has nothing to remove.
        QVERIFY(QDir(folder).removeRecursively());
        const CourseFiles::Outcome none =
            CourseFiles::Delete(folder, {QByteArray::fromHex("c0ffee000000000000000001")}, {"cover.png"});
        QCOMPARE(none.removed, 0);
        QVERIFY(none.failed.isEmpty());
    }

    // Two courses may share a folder (the same title under one root, or a
    // changed storage location): each takes only its own items' files.
    void coursesSharingAFolder()
    {
        QTemporaryDir folder;
        const QByteArray mine = QByteArray::fromHex("c0ffee000000000000000001");
        const QByteArray theirs = QByteArray::fromHex("c0ffee000000000000000002");
        for (const QString& name : {"c0ffee000000000000000001.mave", "c0ffee000000000000000002.mave",
                                    "c0ffee000000000000000002L.mave"})
            Write(folder.filePath(name), "x");
        // Only the first item's id is passed, so the two files of the other item stay although
        // they lie in the same folder.
        const CourseFiles::Outcome outcome = CourseFiles::Delete(folder.path(), {mine}, {});
        QCOMPARE(outcome.removed, 1);
        QCOMPARE(Listing(folder.path()), (QStringList{"c0ffee000000000000000002.mave", "c0ffee000000000000000002L.mave"}));
        // RemoveItem() takes one item without pictures and removes both variants, the normal file
        // and the one with the L.
        QCOMPARE(CourseFiles::RemoveItem(folder.path(), theirs).removed, 2);
        QVERIFY(Listing(folder.path()).isEmpty());
    }

    // A record names the picture's file, whatever path leads to it: a course
    // reached through a link takes its pictures; a link in the picture
    // folder, and a picture of the same name in another folder, stay.
    void pictureRecordsHoldForTheirFile()
    {
        QTemporaryDir root;
        const QString real = root.filePath("real");
        const QString link = root.filePath("link");
        const QString other = root.filePath("other");
        Write(real + "/data/cover.png", "x");
        Write(real + "/data/a.png", "x");
        Write(other + "/data/cover.png", "x");
        // The link b.png lies in the picture folder and leads to a.png, which is recorded.
        // Following it would find a valid record, so the test can tell whether the link itself is
        // treated as the picture.
        QVERIFY(QFile::link(real + "/data/a.png", real + "/data/b.png"));
        Fetched(real + "/data/cover.png");
        Fetched(real + "/data/a.png");

        // The same file name in another folder has no record of its own, and a record for the
        // first cover.png does not count for it.
        QCOMPARE(CourseFiles::Delete(other, {}, {"cover.png"}).removed, 0);
        QVERIFY(QFile::exists(other + "/data/cover.png"));
        QVERIFY(QFile::link(real, link));
        // The folder is reached through a link and written with a trailing slash. The path differs
        // from the recorded one as text, but leads to the same file.
        const CourseFiles::Outcome outcome = CourseFiles::Delete(link + "/", {}, {"cover.png", "b.png"});
        // Only cover.png goes. b.png is a link and stays, and so does a.png, to which it leads.
        QCOMPARE(outcome.removed, 1);
        QCOMPARE(Listing(real), (QStringList{"data", "data/a.png", "data/b.png"}));
    }

    // What stays is told by its path; an empty folder path names nothing
    // (not the working folder).
    void filesThatStayAreReported()
    {
        QTemporaryDir root;
        const QByteArray item = QByteArray::fromHex("c0ffee000000000000000001");
        const QString name = QStringLiteral("c0ffee000000000000000001.mave");
        // Placed in the working folder on purpose: an empty path taken as a folder would mean just
        // this place, and the file would be deleted.
        Write(QDir::current().filePath(name), "x");
        QCOMPARE(CourseFiles::RemoveItem(QString(), item).removed, 0);
        QVERIFY(QFile::exists(QDir::current().filePath(name)));
        // The working folder is not temporary, so the test clears away its own file.
        QVERIFY(QFile::remove(QDir::current().filePath(name)));

        // Declared after the temporary folder on which it is mounted, so it is destroyed before
        // it. Mounting needs rights that not every machine gives, hence the skip.
        SmallVolume volume;
        if (!volume.Mount(root.path(), 64))
            QSKIP(qPrintable(volume.Why()));
        // Has to be written before the volume becomes read-only.
        Write(root.filePath(name), "x");
        // A read-only volume refuses to delete even for the superuser, who can mount it; taking
        // away the permissions of the folder would not stop that user.
        if (QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", root.path()}) != 0)
            QSKIP("the volume cannot be made read-only");
        const CourseFiles::Outcome outcome = CourseFiles::RemoveItem(root.path(), item);
        QCOMPARE(outcome.removed, 0);
        // The failure is reported by the full path of the file, and it is not counted as removed.
        QCOMPARE(outcome.failed, QStringList{root.filePath(name)});
    }

    void nightWindow()
    {
        // Off and the hours 0 to 23 make 25 entries.
        QCOMPARE(NightWindow::FromHours().size(), 25);
        QCOMPARE(NightWindow::FromHours().first(), NightWindow::Off);
        QCOMPARE(NightWindow::FromHours().last(), 23);
        // The end begins one hour after the start and runs to 24, so the window cannot be empty
        // and does not pass midnight.
        QCOMPARE(NightWindow::TillHours(5).first(), 6);
        QCOMPARE(NightWindow::TillHours(5).last(), 24);
        QCOMPARE(NightWindow::TillHours(23), QVector<int>{24});
        // With 3 stored and the start moved to 5, the end becomes 6.
        QCOMPARE(NightWindow::Till(3, 5), 6);
        // An end that is already later than the start is left alone.
        QCOMPARE(NightWindow::Till(8, 5), 8);
        // The earliest end after 23 is 24, so even 0 is raised to it.
        QCOMPARE(NightWindow::Till(0, 23), 24);
        // An end past the day is cut to 24, so the result stays within the hours that TillHours()
        // offers.
        QCOMPARE(NightWindow::Till(99, 5), 24);
        QCOMPARE(NightWindow::StoredFrom(-1), NightWindow::Off);
        QCOMPARE(NightWindow::StoredFrom(0), 0);
        QCOMPARE(NightWindow::StoredFrom(23), 23);
        // 24 is a valid end but not a valid start. Starts outside 0 to 23 all read as Off, -7 as
        // well as -1.
        QCOMPARE(NightWindow::StoredFrom(24), NightWindow::Off);
        QCOMPARE(NightWindow::StoredFrom(-7), NightWindow::Off);
    }

    // Each row describes the files on disk, the setting and the download list, and then the
    // expected menu. Adding depends on the variant that is asked for, removing on whether a file
    // of either variant exists.
    void mediaMenuEntries_data()
    {
        QTest::addColumn<QByteArray>("normalFile");  // null: no file
        QTest::addColumn<QByteArray>("lowFile");
        QTest::addColumn<qint64>("lowSize");
        QTest::addColumn<bool>("lowComplexity");
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("queued");  // the variant the course's download list holds; -1 none
        // 1 + 183 + 1000 = 1184 bytes, where 1000 is the normal size that the test gives the item.
        // One byte less already counts as incomplete.
        const QByteArray complete = QByteArray(1, '\x01') + QByteArray(183 + 1000, 'x');
        const QByteArray oneShort = complete.left(complete.size() - 1);
        // Begins with another byte than the complete file and is only 11 bytes long. Its row
        // expects no offer to add, so its length is not used to judge it as incomplete.
        const QByteArray newer = QByteArray(1, '\x07') + QByteArray(10, 'x');
        QTest::newRow("no file") << QByteArray() << QByteArray() << qint64(500) << false << 0 << true << false << -1;
        QTest::newRow("complete file") << complete << QByteArray() << qint64(500) << false << 0 << false << true << -1;
        QTest::newRow("one byte short") << oneShort << QByteArray() << qint64(500) << false << 0 << true << true << -1;
        // The argument "" makes an array that is empty but not null, so the file is created with
        // no bytes. A plain QByteArray() would mean no file.
        QTest::newRow("empty file") << QByteArray("") << QByteArray() << qint64(500) << false << 0 << true << true << -1;
        QTest::newRow("unknown format") << newer << QByteArray() << qint64(500) << false << 0 << false << true << -1;
        // The low variant is asked for and only the normal file is there: variant 1 can still be
        // added, and the normal file can be removed.
        QTest::newRow("low asked") << complete << QByteArray() << qint64(500) << true << 1 << true << true << -1;
        // A low size of 0 means that the item has no such variant, so the choice falls back to
        // variant 0, whose file is complete.
        QTest::newRow("low asked, none exists")
            << complete << QByteArray() << qint64(0) << true << 0 << false << true << -1;
        // An incomplete file would normally offer to add, but the variant is already in the list.
        // Its partial file can still be removed.
        QTest::newRow("queued") << oneShort << QByteArray() << qint64(500) << false << 0 << false << true << 0;
        QTest::newRow("queued, nothing here") << QByteArray() << QByteArray() << qint64(500) << false << 0 << false
                                              << false << 0;
        // Only the variant that would be added matters: variant 1 in the list does not keep
        // variant 0 from being offered.
        QTest::newRow("the other variant queued")
            << oneShort << QByteArray() << qint64(500) << false << 0 << true << true << 1;
        // The file of the low variant does not count for the normal one, so both entries appear.
        QTest::newRow("only the other variant") << QByteArray() << oneShort << qint64(500) << false << 0 << true << true << -1;
    }

    void mediaMenuEntries()
    {
        QFETCH(QByteArray, normalFile);
        QFETCH(QByteArray, lowFile);
        QFETCH(qint64, lowSize);
        QFETCH(bool, lowComplexity);
        QFETCH(int, variant);
        QFETCH(bool, add);
        QFETCH(bool, remove);
        QFETCH(int, queued);
        QTemporaryDir folder;
        MediaItem item;
        item.id = QByteArray::fromHex("c0ffee000000000000000001");
        // Index 0 is the normal variant and index 1 the low one, the same numbers that the columns
        // "variant" and "queued" use.
        item.size[0] = 1000;
        item.size[1] = lowSize;
        // Asks for null and not for empty, or the row with the empty file would be tested without
        // a file.
        if (!normalFile.isNull())
            Write(folder.filePath("c0ffee000000000000000001.mave"), normalFile);
        if (!lowFile.isNull())
            Write(folder.filePath("c0ffee000000000000000001L.mave"), lowFile);
        // Takes the place of the course's download list. It compares the id as well as the
        // variant, and with -1 it is false for both variants.
        const auto listed = [&item, queued](const QByteArray& mid, bool low) {
            return mid == item.id && queued == (low ? 1 : 0);
        };
        const MediaMenu::Entries entries = MediaMenu::For(item, QDir(folder.path()), lowComplexity, listed);
        QCOMPARE(entries.variant, variant);
        // The size shown has to belong to the variant that was chosen, also after the fallback to
        // the normal one.
        QCOMPARE(entries.size, item.size[variant]);
        QCOMPARE(entries.add, add);
        QCOMPARE(entries.remove, remove);
    }

    void newCourseFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        const QByteArray cid = QByteArray::fromHex(Cid.toLatin1());
        QTest::newRow("plain") << "Practical Course" << "Practical Course";
        QTest::newRow("persian") << "دوره عکاسی" << "دوره عکاسی";
        // Characters that cannot be used in folder names become spaces, runs of spaces shrink to
        // one and the ends are trimmed: the colon and the space after it leave a single space, and
        // the question mark leaves none.
        QTest::newRow("separators") << "A/B\\C: D?" << "A B C D";
        QTest::newRow("trailing dots") << "Course..." << "Course";
        // Taken as it is, this name would lead to the parent folder. Without its dots nothing is
        // left, so the course id in hex is used, as for an empty name.
        QTest::newRow("only dots") << ".." << Cid;
        QTest::newRow("empty") << "" << Cid;
        QTest::newRow("control characters") << "a\tb\nc" << "a b c";
        // Names are cut to 80 characters, which leaves room for the rest of the path.
        QTest::newRow("long") << QString(200, 'x') << QString(80, 'x');
    }

    void newCourseFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(CourseAdder::FolderName(name, QByteArray::fromHex(Cid.toLatin1())), folder);
    }
};

QTEST_MAIN(TestSideDecisions)
#include "test_side_decisions.moc"
