// The plain decisions of the side area: row texts, search matching, course
// links, what "Delete Files" removes, the night window choices, the media
// menu's entries and the folder of a new course.
#include "library/CourseAdder.h"
#include "library/CourseFiles.h"
#include "library/CourseLink.h"
#include "library/MediaItem.h"
#include "library/MediaMenu.h"
#include "library/RowText.h"
#include "library/SearchFilter.h"
#include "settings/NightWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Host = QStringLiteral("app.marendo.test");
const QString Lid = QStringLiteral("0123456789abcdef01234567");
const QString Cid = QStringLiteral("89abcdef0123456789abcdef");

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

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

private slots:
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
        QCOMPARE(RowText::Mark(true), QChar(0x200E));
        // Rows built without a configuration record read right to left, its default.
        QVERIFY(!RowText::LeftToRight());
        QCOMPARE(RowText::Mark(), QChar(0x200F));
        QCOMPARE(RowText::Mark(false), QChar(0x200F));
        QCOMPARE(RowText::Description(QStringLiteral("<b>x</b>"), false),
                 QStringLiteral("<style>a {color: #FF0}</style><div dir='rtl' style='line-height: 1.1;'><b>x</b></div>"));
        QCOMPARE(RowText::Block(QStringLiteral("<p>y</p>"), true),
                 QStringLiteral("<div dir='ltr' style='line-height: 1.1;'><p>y</p></div>"));
    }

    void searchMatching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("match");
        QTest::newRow("empty query") << QString() << "a" << "b" << true;
        QTest::newRow("in title") << "dive" << "deep dive" << "" << true;
        QTest::newRow("in description") << "over" << "intro" << "an <b>overview</b>" << true;
        QTest::newRow("inside a tag") << "<b>" << "intro" << "an <b>overview</b>" << true;
        QTest::newRow("nowhere") << "zzz" << "intro" << "text" << false;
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

    void courseLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("valid");
        const QString good = QStringLiteral("https://%1/%2/%3").arg(Host, Lid, Cid);
        QTest::newRow("support page address") << good << true;
        QTest::newRow("trailing slash") << good + "/" << true;
        QTest::newRow("white space") << "  " + good + "\n" << true;
        QTest::newRow("query and fragment") << good + "?from=mail#top" << true;
        QTest::newRow("host in capitals") << QStringLiteral("https://APP.marendo.test/%1/%2").arg(Lid, Cid) << true;
        QTest::newRow("plain http") << QStringLiteral("http://%1/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("other host") << QStringLiteral("https://evil.test/%1/%2").arg(Lid, Cid) << false;
        QTest::newRow("host as a prefix") << QStringLiteral("https://%1.evil.test/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("user info") << QStringLiteral("https://me@%1/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("other port") << QStringLiteral("https://%1:8443/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("capital digits") << QStringLiteral("https://%1/%2/%3").arg(Host, Lid.toUpper(), Cid) << false;
        QTest::newRow("short id") << QStringLiteral("https://%1/%2/%3").arg(Host, Lid.left(23), Cid) << false;
        QTest::newRow("one id") << QStringLiteral("https://%1/%2").arg(Host, Lid) << false;
        QTest::newRow("extra segment") << good + "/x" << false;
        QTest::newRow("dot segments") << QStringLiteral("https://%1/x/../%2/%3").arg(Host, Lid, Cid) << false;
        const QString scheme = QStringLiteral("marendo://%1/%2").arg(Lid, Cid);
        QTest::newRow("scheme form") << scheme << true;
        QTest::newRow("scheme form, trailing slash") << scheme + "/" << true;
        QTest::newRow("scheme form, white space") << " " + scheme + "\n" << true;
        QTest::newRow("scheme form, query") << scheme + "?from=page" << true;
        QTest::newRow("scheme form, capital digits") << QStringLiteral("marendo://%1/%2").arg(Lid, Cid.toUpper()) << false;
        QTest::newRow("scheme form, host") << QStringLiteral("marendo://%1/%2/%3").arg(Host, Lid, Cid) << false;
        QTest::newRow("scheme form, one id") << QStringLiteral("marendo://%1").arg(Lid) << false;
        QTest::newRow("scheme form, extra segment") << scheme + "/x" << false;
        QTest::newRow("scheme form, no slashes") << QStringLiteral("marendo:%1/%2").arg(Lid, Cid) << false;
        QTest::newRow("scheme form, user info") << QStringLiteral("marendo://me@%1/%2").arg(Lid, Cid) << false;
        QTest::newRow("scheme form, space inside") << scheme + "?a b" << false;
        QTest::newRow("not a link") << "hello" << false;
        QTest::newRow("empty") << QString() << false;
    }

    void courseLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, valid);
        const std::optional<CourseLink::Ids> ids = CourseLink::Parse(link, Host);
        QCOMPARE(bool(ids), valid);
        if (valid) {
            QCOMPARE(ids->lid.toHex(), Lid.toLatin1());
            QCOMPARE(ids->cid.toHex(), Cid.toLatin1());
        }
    }

    void mediaNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("media");
        QTest::newRow("normal") << "c0ffee000000000000000001.mave" << true;
        QTest::newRow("low") << "c0ffee000000000000000001L.mave" << true;
        QTest::newRow("capital digits") << "C0FFEE000000000000000001.mave" << false;
        QTest::newRow("short") << "c0ffee00000000000000001.mave" << false;
        QTest::newRow("other ending") << "c0ffee000000000000000001.mp4" << false;
        QTest::newRow("lower l") << "c0ffee000000000000000001l.mave" << false;
        QTest::newRow("user's file") << "holiday.mave" << false;
    }

    void mediaNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, media);
        QCOMPARE(CourseFiles::IsMediaName(name), media);
    }

    void picturesNamedByTheCourse()
    {
        const QJsonObject info{{"img", "cover.png"}};
        const QJsonArray items{QJsonObject{{"img", "a.png"}, {"imgs", QJsonArray{"b.png", "../c.png", "a.png"}}},
                               QJsonObject{{"items", QJsonArray{QJsonObject{{"img", "d/e.png"}}}}}};
        QCOMPARE(CourseFiles::Pictures(info, items), (QStringList{"cover.png", "a.png", "b.png"}));
    }

    // A course may be pointed at any folder, so only what the program wrote
    // there goes: the user's files and folders stay, and so does the folder.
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
        Write(folder + "/family/c0ffee000000000000000003.mave", "mine");
        Write(folder + "/data/cover.png", "x");
        Write(folder + "/data/a.png", "x");
        Write(folder + "/data/drawing.png", "mine");
        Write(outside, "mine");

        const CourseFiles::Outcome outcome =
            CourseFiles::Delete(folder, {"cover.png", "a.png", "missing.png", "../outside.png"});
        QCOMPARE(outcome.removed, 5);
        QVERIFY(outcome.failed.isEmpty());
        QCOMPARE(Listing(folder), (QStringList{"data", "data/drawing.png", "family",
                                                "family/c0ffee000000000000000003.mave", "holiday.mave",
                                                "notes.txt"}));
        QVERIFY(QFile::exists(outside));
    }

    void deleteFilesRemovesFoldersLeftEmpty()
    {
        QTemporaryDir root;
        const QString folder = root.filePath("course");
        Write(folder + "/c0ffee000000000000000001.mave", "x");
        Write(folder + "/data/cover.png", "x");
        QCOMPARE(CourseFiles::Delete(folder, {"cover.png"}).removed, 2);
        QVERIFY(!QDir(folder).exists());
        QVERIFY(QDir(root.path()).exists());

        // A folder that is not there has nothing to remove.
        const CourseFiles::Outcome none = CourseFiles::Delete(folder, {"cover.png"});
        QCOMPARE(none.removed, 0);
        QVERIFY(none.failed.isEmpty());
    }

    void nightWindow()
    {
        QCOMPARE(NightWindow::FromHours().size(), 25);
        QCOMPARE(NightWindow::FromHours().first(), NightWindow::Off);
        QCOMPARE(NightWindow::FromHours().last(), 23);
        QCOMPARE(NightWindow::TillHours(5).first(), 6);
        QCOMPARE(NightWindow::TillHours(5).last(), 24);
        QCOMPARE(NightWindow::TillHours(23), QVector<int>{24});
        // With 3 stored and the start moved to 5, the end becomes 6.
        QCOMPARE(NightWindow::Till(3, 5), 6);
        QCOMPARE(NightWindow::Till(8, 5), 8);
        QCOMPARE(NightWindow::Till(0, 23), 24);
        QCOMPARE(NightWindow::Till(99, 5), 24);
        QCOMPARE(NightWindow::StoredFrom(-1), NightWindow::Off);
        QCOMPARE(NightWindow::StoredFrom(0), 0);
        QCOMPARE(NightWindow::StoredFrom(23), 23);
        QCOMPARE(NightWindow::StoredFrom(24), NightWindow::Off);
        QCOMPARE(NightWindow::StoredFrom(-7), NightWindow::Off);
    }

    void mediaMenuEntries_data()
    {
        QTest::addColumn<QByteArray>("normalFile");  // null: no file
        QTest::addColumn<QByteArray>("lowFile");
        QTest::addColumn<qint64>("lowSize");
        QTest::addColumn<bool>("lowComplexity");
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");
        const QByteArray complete = QByteArray(1, '\x01') + QByteArray(183 + 1000, 'x');
        const QByteArray oneShort = complete.left(complete.size() - 1);
        const QByteArray newer = QByteArray(1, '\x07') + QByteArray(10, 'x');
        QTest::newRow("no file") << QByteArray() << QByteArray() << qint64(500) << false << 0 << true << false;
        QTest::newRow("complete file") << complete << QByteArray() << qint64(500) << false << 0 << false << true;
        QTest::newRow("one byte short") << oneShort << QByteArray() << qint64(500) << false << 0 << true << true;
        QTest::newRow("empty file") << QByteArray("") << QByteArray() << qint64(500) << false << 0 << true << true;
        QTest::newRow("unknown format") << newer << QByteArray() << qint64(500) << false << 0 << false << true;
        QTest::newRow("low asked") << complete << QByteArray() << qint64(500) << true << 1 << true << true;
        QTest::newRow("low asked, none exists")
            << complete << QByteArray() << qint64(0) << true << 0 << false << true;
        QTest::newRow("only the other variant") << QByteArray() << oneShort << qint64(500) << false << 0 << true << true;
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
        QTemporaryDir folder;
        MediaItem item;
        item.id = QByteArray::fromHex("c0ffee000000000000000001");
        item.size[0] = 1000;
        item.size[1] = lowSize;
        if (!normalFile.isNull())
            Write(folder.filePath("c0ffee000000000000000001.mave"), normalFile);
        if (!lowFile.isNull())
            Write(folder.filePath("c0ffee000000000000000001L.mave"), lowFile);
        const MediaMenu::Entries entries = MediaMenu::For(item, QDir(folder.path()), lowComplexity);
        QCOMPARE(entries.variant, variant);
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
        QTest::newRow("separators") << "A/B\\C: D?" << "A B C D";
        QTest::newRow("trailing dots") << "Course..." << "Course";
        QTest::newRow("only dots") << ".." << Cid;
        QTest::newRow("empty") << "" << Cid;
        QTest::newRow("control characters") << "a\tb\nc" << "a b c";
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
