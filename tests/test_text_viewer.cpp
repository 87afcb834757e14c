/*
 * Checks MText, the viewer that lays out a title and an HTML body, together with PictureFolder,
 * which decides what picture names may be read. One set-up step writes a folder of blue pictures
 * and a red picture outside it, and the tests then build HTML around those paths. Layout tests
 * read the resulting document through the helpers for blocks and picture formats. Tests with
 * hostile or broken input paint the viewer and look at pixels, plain text or network connections
 * instead. The data folder and the URL catcher are shared by the whole run, while each viewer is
 * made anew.
 */
#include "exam/MText.h"
#include "exam/PictureFolder.h"
#include "support/Theme.h"
#include "support/UrlCatcher.h"

#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

namespace {
// Fills the one picture that lies outside the data folder, so a single pixel of this colour in a
// grab means that it was drawn.
const QColor outsideColour(255, 0, 0);
const QColor insideColour(0, 0, 255);

// The file format follows from the suffix of the path. A failed write comes back as false, which
// callers check so that set-up stops there.
bool Save(const QString& path, int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// Compares exactly and stops at the first match, so a colour blended by scaling or antialiasing
// does not count.
bool Holds(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The blocks of the shown document, each as its text with "#" for a picture.
QStringList Blocks(const MText& viewer)
{
    // Each inline picture is one object replacement character in the text, so two pictures side by
    // side read as "##".
    QStringList blocks;
    for (QTextBlock block = viewer.document()->begin(); block.isValid(); block = block.next())
        blocks << block.text().replace(QChar::ObjectReplacementCharacter, QLatin1Char('#'));
    return blocks;
}

// Pictures() holds document positions, which findBlock turns into the block around them. The index
// must be below the number of pictures.
QTextBlock PictureBlock(const MText& viewer, int index)
{
    return viewer.document()->findBlock(viewer.Pictures().at(index));
}

// A cursor reports the format of the character before it, so it has to stand one past the picture
// to read the picture's own format.
QTextImageFormat PictureFormat(const MText& viewer, int index)
{
    QTextCursor cursor(viewer.document());
    cursor.setPosition(viewer.Pictures().at(index) + 1);
    return cursor.charFormat().toImageFormat();
}
}  // namespace

// The text viewer: layout of pictures, links, and pictures or markup that
// must not do harm.
class TestTextViewer : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString data;
    QString outside;
    UrlCatcher catcher{{QStringLiteral("https"), QStringLiteral("file")}};

    // The folder is set before the caller shows any HTML, so relative picture names have something
    // to resolve against. The default width of 642 leaves 600 for a picture. The viewer comes back
    // hidden, and tests that wait for exposure show it themselves.
    std::unique_ptr<MText> Viewer(int width = 642)
    {
        auto viewer = std::make_unique<MText>();
        viewer->Folder(QDir(data));
        viewer->resize(width, 500);
        return viewer;
    }

private slots:
    void initTestCase()
    {
        TestTheme::Install();
        QVERIFY(root.isValid());
        // Two levels below the root, so that "/../../outside.png" leads exactly to the red
        // picture. That file exists, hence a refusal cannot be put down to a missing file.
        data = root.filePath(QStringLiteral("course/data"));
        QVERIFY(QDir().mkpath(data));
        outside = root.filePath(QStringLiteral("outside.png"));
        QVERIFY(Save(outside, 120, 80, outsideColour));
        QVERIFY(Save(data + "/small.png", 100, 50, insideColour));
        QVERIFY(Save(data + "/wide.png", 1200, 300, insideColour));
        // The link sits in the folder and its target outside, which only shows once the link is
        // followed.
        QVERIFY(QFile::link(outside, data + "/link.png"));
        // Carries a picture's suffix but no picture data, for the test of broken pictures. The
        // file is flushed and closed when the object goes out of scope.
        QFile text(data + "/text.png");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is no picture at all");
    }

    // Each row is a name as it might stand in a src attribute, and whether it may be read. The
    // accepted forms are absolute, relative to the folder, and file URL, and all three lead to the
    // same small.png.
    void pictureFolderKeepsPicturesInside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inside");
        QTest::newRow("in the folder") << data + "/small.png" << true;
        QTest::newRow("relative") << "small.png" << true;
        QTest::newRow("file url inside") << QUrl::fromLocalFile(data + "/small.png").toString() << true;
        QTest::newRow("climbing out") << data + "/../../outside.png" << false;
        QTest::newRow("relative climb") << "../../outside.png" << false;
        QTest::newRow("absolute elsewhere") << outside << false;
        QTest::newRow("file url elsewhere") << QUrl::fromLocalFile(outside).toString() << false;
        QTest::newRow("link leading out") << data + "/link.png" << false;
        QTest::newRow("web") << "http://127.0.0.1:9/small.png" << false;
        QTest::newRow("secure web") << "https://example.test/small.png" << false;
        QTest::newRow("resource") << "qrc:/img/play.svg" << false;
        QTest::newRow("resource path") << ":/img/play.svg" << false;
        // The folder is not outside itself, yet it is no picture, so it has to be refused too.
        QTest::newRow("the folder itself") << data << false;
        // Gives "course/datax/small.png", whose path starts with the same characters as the
        // folder's path. Comparing prefixes without the separator would take it for an inside
        // file.
        QTest::newRow("sibling with the same prefix") << data + "x/small.png" << false;
        QTest::newRow("empty") << "" << false;
    }

    void pictureFolderKeepsPicturesInside()
    {
        QFETCH(QString, name);
        QFETCH(bool, inside);
        const PictureFolder folder{QDir(data)};
        // Resolve and Load must agree on every row: an empty path goes with a null image, a path
        // with a readable one.
        QCOMPARE(!folder.Resolve(name).isEmpty(), inside);
        QCOMPARE(!folder.Load(name).isNull(), inside);
        // A folder made without a directory resolves nothing, not even a name that is valid in the
        // data folder.
        QVERIFY(PictureFolder().Resolve(QStringLiteral("small.png")).isEmpty());
    }

    void pictureAfterALineBreakStartsItsOwnCentredLine()
    {
        const auto viewer = Viewer();
        viewer->Show(QStringLiteral("Title"), "<p>Some text<br/>\n <img src=" + data + "/small.png> and more</p>");
        // The line break and the white space after it vanish, because the picture's new block
        // already ends the line. The text behind the picture keeps its leading space.
        QCOMPARE(Blocks(*viewer), QStringList({"Title", "Some text", "#", " and more"}));
        QCOMPARE(PictureBlock(*viewer, 0).blockFormat().alignment(), Qt::AlignCenter);
        QCOMPARE(PictureBlock(*viewer, 0).blockFormat().bottomMargin(), 10.0);
        QCOMPARE(PictureBlock(*viewer, 0).next().blockFormat().lineHeight(), 125.0);
        QCOMPARE(PictureBlock(*viewer, 0).previous().blockFormat().lineHeightType(),
                 int(QTextBlockFormat::ProportionalHeight));
    }

    void neighbouringPicturesShareALine()
    {
        const auto viewer = Viewer();
        viewer->Show(QStringLiteral("T"), "text<img src=" + data + "/small.png><img src=small.png>tail<p><img src="
                                              + data + "/small.png></p>");
        // Pictures with nothing between them stay in one block, while text on either side is split
        // off. The picture in its own paragraph does not join them.
        QCOMPARE(Blocks(*viewer), QStringList({"T", "text", "##", "tail", "#"}));
        QCOMPARE(viewer->Pictures().size(), 3);
        QCOMPARE(PictureBlock(*viewer, 2).blockFormat().alignment(), Qt::AlignCenter);
    }

    void widePicturesFollowTheViewerWidth()
    {
        const auto viewer = Viewer(642);
        viewer->Show(QStringLiteral("T"), "<img src=" + data + "/wide.png><img src=" + data + "/small.png>");
        // A picture may take the viewer width less 42, but no more than its own width: 642 gives
        // 600, 1000 gives 958 and 500 gives 458. At 1400 the limit would be 1358, so the picture
        // keeps its 1200.
        QCOMPARE(PictureFormat(*viewer, 0).width(), 600.0);
        QCOMPARE(PictureFormat(*viewer, 1).width(), 100.0);
        viewer->resize(1000, 500);
        QCOMPARE(PictureFormat(*viewer, 0).width(), 958.0);
        viewer->resize(1400, 500);
        QCOMPARE(PictureFormat(*viewer, 0).width(), 1200.0);
        viewer->resize(500, 500);
        QCOMPARE(PictureFormat(*viewer, 0).width(), 458.0);
        // With only a width set, Qt derives the height in proportion, so 600 wide means 150 high.
        // A stored height would distort the picture after a resize.
        QVERIFY(!PictureFormat(*viewer, 0).hasProperty(QTextFormat::ImageHeight));
    }

    void picturesFromElsewhereAreNeverShown()
    {
        // Listens on a free local port, so that any attempt to fetch the picture or the style
        // sheet would arrive as a connection.
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));
        const QString host = QStringLiteral("http://127.0.0.1:%1").arg(web.serverPort());
        const auto viewer = Viewer();
        viewer->show();
        viewer->Show(QStringLiteral("T"),
                     "<body background=" + outside + "><img src=" + data + "/small.png><p>a<img src=" + data
                         + "/../../outside.png>b</p><img src="
                         + outside + "><img src=file://" + outside + "><img src=" + data + "/link.png><img src="
                         + host + "/x.png><p style='background-image: url(" + outside + ")'>c</p><table background="
                         + outside + "><tr><td>d</td></tr></table><link rel=stylesheet href=" + host
                         + "/x.css>");
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        // Grabbing paints the viewer, so the check covers backgrounds and styles as well as img
        // tags.
        const QImage image = viewer->grab().toImage();
        QVERIFY(!Holds(image, outsideColour));
        // The inside picture must be seen, otherwise an empty viewer would pass the check above.
        QVERIFY(Holds(image, insideColour));
        // Waits up to 300 ms, as a request could be sent only after the painting. False means that
        // no connection came.
        QVERIFY(!web.waitForNewConnection(300));
    }

    void brokenPicturesLeaveTheRestReadable()
    {
        const auto viewer = Viewer();
        viewer->show();
        viewer->Show(QStringLiteral("T"), "<p>before</p><img src=" + data + "/text.png><img src=" + data
                                              + "/missing.png><img src=><img><p>after</p>");
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        // An unreadable file, a missing file, an empty src and no src at all each keep their
        // entry, so positions and pictures stay matched.
        QCOMPARE(viewer->Pictures().size(), 4);
        QVERIFY(viewer->toPlainText().contains(QStringLiteral("after")));
        // Resizing adapts the picture widths again, now for pictures that have no size of their
        // own.
        viewer->resize(300, 300);
        QVERIFY(!viewer->grab().isNull());
    }

    void badMarkupShowsWhatItCan_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("readable");
        QTest::newRow("unclosed tags") << "<b><i><table><tr><td>kept" << "kept";
        QTest::newRow("cut inside a tag") << "shown<img src=\"" << "shown";
        QTest::newRow("stray brackets") << "<<<>>> <//> &bogus; &#xFFFFFFFF; shown" << "shown";
        QTest::newRow("deep nesting") << QString("<div><b>").repeated(1000) + "deep" << "deep";
        QTest::newRow("unclosed tables") << QString("<table><tr><td>").repeated(60) + "cell" << "cell";
        // 2000000000 still fits a signed 32-bit integer, whose limit is 2147483647, but the sum of
        // two such lengths does not. The text looked for stands after the table, so the layout has
        // to get past it.
        QTest::newRow("lengths beyond the layout") << "<table cellpadding=100000000 cellspacing=100000000 "
                                                      "style='margin: 100000000px'><tr><td style='padding: "
                                                      "100000000px' width=100000000>cell</td></tr></table>"
                                                      "<p style='margin-left: 2000000000px; text-indent: "
                                                      "-2000000000px; line-height: 2000000000%'>para</p>"
                                                   << "para";
        QTest::newRow("huge text") << QString("<p>Lorem ipsum dolor sit amet.</p>").repeated(30000) + "end"
                                   << "end";
        QTest::newRow("many pictures") << QString("<img src=small.png>x").repeated(500) + "end" << "end";
        // The text looked for is in the title, not in the body: the title's tags must appear as
        // written.
        QTest::newRow("title markup") << "<p>body</p>" << "<b>";
    }

    void badMarkupShowsWhatItCan()
    {
        QFETCH(QString, html);
        QFETCH(QString, readable);
        const auto viewer = Viewer();
        viewer->show();
        viewer->Show(QStringLiteral("<b>Title</b>"), html);
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        QVERIFY(viewer->toPlainText().contains(readable));
        viewer->resize(400, 300);
        // Going to the very end makes the grab paint the last part of the document, where most
        // rows have their readable text.
        viewer->verticalScrollBar()->setValue(viewer->verticalScrollBar()->maximum());
        QVERIFY(!viewer->grab().isNull());
    }

    void webLinksOpenInTheBrowserAndNothingElseLoads()
    {
        const auto viewer = Viewer();
        viewer->show();
        viewer->Show(QStringLiteral("T"), "<a href='https://example.test/page'>web</a> <a href='" + outside
                                              + "'>file</a> <a href='file://" + outside + "'>file url</a>");
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        const QString shown = viewer->toPlainText();
        // Forgets whatever was caught before, so that only the three clicks below count.
        catcher.opened.clear();
        for (const char* link : {"https://example.test/page", "/x/outside.png", "file:///x/outside.png"})
            emit viewer->anchorClicked(QUrl(QString::fromLatin1(link)));
        // Comparing the whole list shows that the web link was opened once and that neither the
        // bare path nor the file URL was passed on.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.test/page"))});
        // Following a link inside the viewer would replace the document, so unchanged text means
        // that nothing was loaded.
        QCOMPARE(viewer->toPlainText(), shown);
    }

    void rightClickOpensNoMenu()
    {
        const auto viewer = Viewer();
        viewer->show();
        viewer->Show(QStringLiteral("T"), QStringLiteral("<p>text</p>"));
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        // Under this policy Qt builds the menu from the widget's own actions, so an empty action
        // list means no menu.
        QCOMPARE(viewer->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(viewer->actions().isEmpty());
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(30, 30), viewer->mapToGlobal(QPoint(30, 30)));
        // Sent to the viewport, since that is the widget under the mouse in a scroll area.
        QApplication::sendEvent(viewer->viewport(), &menu);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(viewer->findChildren<QMenu*>().isEmpty());
    }

    void titleIsCentredAboveTheBody()
    {
        const auto viewer = Viewer();
        viewer->Show(QStringLiteral("A & B"), QStringLiteral("<p>body</p>"));
        const QTextBlock title = viewer->document()->begin();
        // The ampersand comes through as typed, so the title is taken as text and not parsed as
        // HTML.
        QCOMPARE(title.text(), QStringLiteral("A & B"));
        // The mask drops vertical flags, so that AlignCenter would pass as well as AlignHCenter.
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(viewer->layoutDirection(), Qt::RightToLeft);
    }
};

QTEST_MAIN(TestTextViewer)
#include "test_text_viewer.moc"
