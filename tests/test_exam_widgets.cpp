/*
 * Runs the question widget, the busy button and the picture label as real widgets, clicking,
 * resizing and grabbing them, and checks the outcome. Pictures are written once into a temporary
 * folder, with some files placed one level above it to prove they stay out of reach. Question JSON
 * comes from the exam fixture, sometimes with its texts replaced, and goes into a WQuestion that
 * is either bare or laid out in a shown frame. Tests then read the widget tree: radio buttons
 * through the button group, labels and grid cells through each radio's parent widget.
 */
#include "exam/BLoad.h"
#include "exam/ExamTexts.h"
#include "exam/LImage.h"
#include "exam/PictureFolder.h"
#include "exam/WQuestion.h"
#include "support/ExamFixture.h"
#include "support/FileOpens.h"
#include "support/Painted.h"
#include "video/WLoad.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// The question widget, the busy button and the picture label.
class TestExamWidgets : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // Points at course/data under root once initTestCase has run; every question built here gets
    // it as its picture folder.
    QDir pictures;

    // Has the fixture build an exam of one question and takes that question's object out of the
    // "items" array.
    static QJsonObject Question(int options, const QString& picture = QString())
    {
        ExamFixture::Settings settings;
        settings.questions = 1;
        settings.options = options;
        settings.picture = picture;
        return ExamFixture::Item(ExamFixture::ExamId(1), settings).value("items").toArray().at(0).toObject();
    }

    // The cell of option k in the question's grid: row × 2 + column.
    static int Cell(const WQuestion& question, int option)
    {
        // Distinct cells give distinct numbers as long as the column is 0 or 1: row 1, column 0 is
        // 2, and a third row gives 4 and 5.
        const QPoint cell = RowColumn(question, option);
        return cell.y() * 2 + cell.x();
    }

    // The grid holds one wrapper widget per option, with the radio and its label inside, so the
    // lookup goes through the radio's parent. The column is returned as x and the row as y.
    static QPoint RowColumn(const WQuestion& question, int option)
    {
        auto* grid = qobject_cast<QGridLayout*>(question.findChild<QWidget*>("answers")->layout());
        // A wrapper that is not in the grid leaves these values untouched, so -1 comes back and
        // fails the range check in shuffledIntoTheGrid.
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(question.Group()->button(option)->parentWidget()), &row, &column,
                              &rows, &columns);
        return {column, row};
    }

    static QString LabelText(const QAbstractButton* radio)
    {
        return radio->parentWidget()->findChild<QLabel*>()->text();
    }

    // A question shown at a given width, as the exam page lays it out.
    struct Shown {
        // Owns the question through Qt's parent link, so the pointer below is valid only as long
        // as this struct lives.
        QWidget frame;
        WQuestion* question;
        Shown(int width, const QJsonObject& object, const QDir& folder)
        {
            auto* layout = new QVBoxLayout(&frame);
            // Without margins the question gets the frame's whole width, which the picture size
            // checks count on.
            layout->setContentsMargins(0, 0, 0, 0);
            question = new WQuestion(7, object, folder, &frame);
            layout->addWidget(question);
            frame.resize(width, 600);
            frame.show();
        }
    };

    // Colours no theme uses: a picture outside the picture folder and one inside it.
    const QColor secretColour{1, 254, 3};
    const QColor insideColour{254, 2, 253};

    // Lies beside the picture folder, not in it: from there the file is "../secret.png".
    QString Secret() const { return root.filePath("course/secret.png"); }

    // PNG is lossless, so a fill colour is read back exactly and can be searched for in a grabbed
    // window.
    bool WritePicture(const QString& path, int width, int height, const QColor& colour = Qt::darkCyan)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(path, "PNG");
    }

    static QJsonObject WithTexts(const QString& desc, const QString& option)
    {
        QJsonObject question = Question(2);
        question.insert("desc", desc);
        // The text under test goes in as option 0, the one behind button 0.
        question.insert("opts", QJsonArray{option, "No"});
        return question;
    }

private slots:
    // Qt Test calls this once before the other tests and runs none of them if a check here fails,
    // so they can take the files for granted.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("course/data"));
        pictures = QDir(root.filePath("course/data"));
        QVERIFY(WritePicture(pictures.filePath("wide.png"), 800, 400));
        // A perfectly readable picture, so when a question refuses it the reason is its place and
        // not its content.
        QVERIFY(WritePicture(root.filePath("course/outside.png"), 80, 40));
        QFile broken(pictures.filePath("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Begins with the first bytes of a PNG signature, but holds nothing that can be decoded.
        broken.write("\x89PNG but not really");
        QVERIFY(WritePicture(Secret(), 30, 20, secretColour));
        QVERIFY(WritePicture(pictures.filePath("inside.png"), 30, 20, insideColour));
        // One pixel more than a text's picture may have; cheap to write in one bit a pixel.
        QImage huge(8193, 8192, QImage::Format_Mono);
        // Fails here first if the limit is ever raised past this picture's 67,117,056 pixels,
        // instead of leaving the "above the pixel limit" row testing an allowed picture. The
        // product is taken in 64 bits.
        QVERIFY(qint64(huge.width()) * huge.height() > PictureFolder::MaximumPixels);
        huge.fill(0);
        QVERIFY(huge.save(pictures.filePath("huge.png"), "PNG"));
    }

    void textOptionsAndTheRightAnswer()
    {
        WQuestion question(7, Question(4), pictures);
        QCOMPARE(question.objectName(), QStringLiteral("question"));
        QCOMPARE(question.Id(), ExamFixture::QuestionId(1));
        const QLabel* text = question.findChild<QLabel*>();
        // The 7 is the number given to the constructor, not the question's position in the exam.
        // U+200F is the right-to-left mark, which sets the text's direction although it starts
        // with a digit.
        QCOMPARE(text->text(), QStringLiteral("<div>\u200F7. Question 1</div>"));
        QVERIFY(text->wordWrap());
        QCOMPARE(question.Options(), 4);
        QVERIFY(question.Group()->exclusive());
        for (int k = 0; k < 4; ++k) {
            const QAbstractButton* radio = question.Group()->button(k);
            QVERIFY(qobject_cast<const QRadioButton*>(radio));
            QVERIFY(radio->text().isEmpty());
            QCOMPARE(radio->width(), 20);
            QCOMPARE(LabelText(radio), QStringLiteral("<div>\u200FOption 1.%1</div>").arg(k));
            const QLabel* label = radio->parentWidget()->findChild<QLabel*>();
            // Only option 0, the right one, carries the object name "answer"; the other labels
            // must have none.
            QCOMPARE(label->objectName(), k == 0 ? QStringLiteral("answer") : QString());
        }
        QCOMPARE(question.Chosen(), -1);
        question.Group()->button(2)->click();
        QCOMPARE(question.Chosen(), 2);
        question.Clear();
        QCOMPARE(question.Chosen(), -1);
        // Qt does not let the checked button of an exclusive group be unchecked, so clearing has
        // to lift that rule for a moment. Left off, two options could stay checked together.
        QVERIFY(question.Group()->exclusive());
        question.Group()->button(0)->click();
        question.Group()->button(3)->click();
        QCOMPARE(question.Chosen(), 3);
    }

    // Built again and again, the options move between the four cells; the
    // right one keeps button id 0 and its "answer" label wherever it lands.
    void shuffledIntoTheGrid()
    {
        QSet<int> rightCells;
        QSet<QString> placements;
        // With a fair shuffle, 40 builds that all put the right option in the same cell have a
        // chance of one in 4 to the power 39, so the checks after the loop do not fail by bad
        // luck.
        for (int build = 0; build < 40; ++build) {
            WQuestion question(1, Question(4), pictures);
            QSet<int> used;
            QString placement;
            for (int k = 0; k < 4; ++k) {
                const QPoint cell = RowColumn(question, k);
                QVERIFY(cell.x() >= 0 && cell.x() <= 1 && cell.y() >= 0 && cell.y() <= 1);
                used.insert(Cell(question, k));
                // One digit per option, in option order: "2031" means option 0 is in cell 2,
                // option 1 in cell 0, and so on.
                placement += QString::number(Cell(question, k));
            }
            // Four different cells, each within the two by two range checked above, mean that
            // every cell is filled exactly once.
            QCOMPARE(used.size(), 4);
            placements.insert(placement);
            rightCells.insert(Cell(question, 0));
            QCOMPARE(LabelText(question.Group()->button(0)), QStringLiteral("<div>\u200FOption 1.0</div>"));
            QCOMPARE(question.Group()->button(0)->parentWidget()->findChild<QLabel*>()->objectName(),
                     QStringLiteral("answer"));
        }
        QVERIFY(placements.size() > 1);
        QVERIFY(rightCells.size() > 1);
    }

    void twoOptionsFillTwoCells()
    {
        QSet<int> pairs;
        for (int build = 0; build < 40; ++build) {
            WQuestion question(1, Question(2), pictures);
            QCOMPARE(question.Options(), 2);
            const int first = Cell(question, 0);
            const int second = Cell(question, 1);
            QVERIFY(first != second);
            // A bit mask ignores which option is in which cell: cells 0 and 3 give 1 | 8 = 9
            // either way round. More than one mask therefore means that the chosen cells vary, not
            // just the order within them.
            pairs.insert(1 << first | 1 << second);
        }
        QVERIFY(pairs.size() > 1);
    }

    // More than four options: each gets a cell of its own, each is shown and
    // each can be chosen with its radio button.
    void moreThanFourOptionsAllAnswerable()
    {
        Shown shown(500, Question(6), pictures);
        const WQuestion& question = *shown.question;
        QCOMPARE(question.Options(), 6);
        QSet<int> cells;
        for (int k = 0; k < 6; ++k)
            cells.insert(Cell(question, k));
        QCOMPARE(cells.size(), 6);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.frame));
        for (int k = 0; k < 6; ++k) {
            QAbstractButton* radio = question.Group()->button(k);
            QVERIFY(radio->isVisible());
            // isVisible() is also true for a widget that is covered or clipped away; a region that
            // is not empty shows that some of it can really be seen.
            QVERIFY(!radio->visibleRegion().isEmpty());
            QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
            // Each click has to move the choice on from the button before, so a radio that ignores
            // the mouse is noticed at once.
            QCOMPARE(question.Chosen(), k);
        }
    }

    // Only the radio button chooses; the option's text does not react.
    void labelDoesNotChoose()
    {
        Shown shown(400, Question(4), pictures);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.frame));
        QLabel* label = shown.question->Group()->button(1)->parentWidget()->findChild<QLabel*>();
        // With no position given, the click lands in the middle of the label.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(shown.question->Chosen(), -1);
    }

    void pictureKeepsItsAspect()
    {
        Shown shown(300, Question(4, "wide.png"), pictures);
        LImage* image = shown.question->Image();
        QVERIFY(image);
        QCOMPARE(image->objectName(), QStringLiteral("image"));
        QCOMPARE(image->PictureSize(), QSize(800, 400));
        QVERIFY(image->hasScaledContents());
        // The layout may need some turns of the event loop to settle, so the size is polled. At
        // 300 wide, a picture of 800 × 400 is 300 × 400 / 800 = 150 high.
        QTRY_COMPARE(image->width(), 300);
        QTRY_COMPARE(image->height(), 150);
    }

    // A picture that cannot be shown leaves it out, never the question; one
    // of the folder that is missing or unreadable says so in its place. A
    // name can only reach a file inside the picture folder.
    void unusablePicturesLeaveTheQuestionAnswerable_data()
    {
        QTest::addColumn<QString>("name");
        // True where a message must stand in for the picture: plain file names that fail to load.
        // Names that carry a path are dropped without a message.
        QTest::addColumn<bool>("told");
        QTest::newRow("missing") << "none.png" << true;
        QTest::newRow("broken") << "broken.png" << true;
        QTest::newRow("above the pixel limit") << "huge.png" << true;
        QTest::newRow("parent folder") << "../outside.png" << false;
        QTest::newRow("absolute") << root.filePath("course/outside.png") << false;
        QTest::newRow("sub folder") << "sub/wide.png" << false;
        QTest::newRow("backslash") << "..\\outside.png" << false;
    }

    void unusablePicturesLeaveTheQuestionAnswerable()
    {
        QFETCH(QString, name);
        QFETCH(bool, told);
        Shown shown(300, Question(4, name), pictures);
        QVERIFY(!shown.question->Image());
        // Searches the tree as well, so a picture label that Image() does not report would still
        // be found.
        QVERIFY(!shown.question->findChild<LImage*>());
        QCOMPARE(shown.question->MissingPicture() != nullptr, told);
        if (told)
            QCOMPARE(shown.question->MissingPicture()->text(), ExamTexts::MissingPicture());
        QVERIFY(QTest::qWaitForWindowExposed(&shown.frame));
        QAbstractButton* radio = shown.question->Group()->button(0);
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
        QCOMPARE(shown.question->Chosen(), 0);
    }

    // A picture fetched after the page was built takes its stand-in's place,
    // above the options, with the choice kept.
    void aPictureThatArrivesLaterIsShown()
    {
        // Makes sure the question is first built without its picture, even if an earlier run in
        // the same folder left the file behind.
        QFile::remove(pictures.filePath("later.png"));
        Shown shown(300, Question(4, "later.png"), pictures);
        QVERIFY(shown.question->MissingPicture());
        shown.question->Choose(2);
        // Reloading while the file is still absent must change nothing, so that it can be tried
        // again later.
        shown.question->ReloadPicture();
        QVERIFY(shown.question->MissingPicture());
        QVERIFY(WritePicture(pictures.filePath("later.png"), 800, 400));
        shown.question->ReloadPicture();
        QVERIFY(!shown.question->MissingPicture());
        LImage* image = shown.question->Image();
        QVERIFY(image);
        QCOMPARE(image->PictureSize(), QSize(800, 400));
        auto* column = static_cast<QVBoxLayout*>(shown.question->layout());
        // Position 0 is the question's text, so 1 is right below it; -1 would mean the picture
        // never entered the layout.
        QCOMPARE(column->indexOf(image), 1);
        QCOMPARE(shown.question->Chosen(), 2);
    }

    // What a question or option names in its text is read only from the
    // picture folder: no other file is ever opened, none is drawn.
    void courseTextOpensNoOutsideFile_data()
    {
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("option");
        const QString image = QStringLiteral("<img src=\"%1\">");
        QTest::newRow("question, path") << image.arg(Secret()) << "Yes";
        QTest::newRow("option, path") << "Which?" << image.arg(Secret());
        QTest::newRow("file URL") << image.arg(QUrl::fromLocalFile(Secret()).toString()) << "Yes";
        QTest::newRow("climbing out") << "Which?" << image.arg("../secret.png");
        QTest::newRow("table background")
            << QStringLiteral("<table background=\"%1\"><tr><td>Which?</td></tr></table>").arg(Secret()) << "Yes";
        QTest::newRow("cell background")
            << QStringLiteral("<table><tr><td background=\"%1\">Which?</td></tr></table>").arg(Secret()) << "Yes";
        QTest::newRow("style background")
            << "Which?" << QStringLiteral("<span style=\"background-image: url(%1)\">Yes</span>").arg(Secret());
        QTest::newRow("imported style sheet")
            << QStringLiteral("<style>@import url(%1);</style>Which?").arg(Secret()) << "Yes";
        // A permitted picture in the same text must not open the way for the one beside it.
        QTest::newRow("next to a picture of the folder")
            << image.arg("inside.png") + image.arg(Secret()) << "Yes";
    }

    void courseTextOpensNoOutsideFile()
    {
        QFETCH(QString, desc);
        QFETCH(QString, option);
        // Has to exist before the question is built, since a text's pictures may be read during
        // construction, layout or painting.
        FileOpens opens(Secret());
        // If watching did not start, a count of 0 further down would prove nothing.
        QVERIFY(opens.Watching());
        Shown shown(400, WithTexts(desc, option), pictures);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.frame));
        // Grabbing paints the whole frame, so anything loaded only when drawn has been asked for
        // before the opens are counted.
        const QImage drawn = shown.frame.grab().toImage();
        QCOMPARE(opens.Count(), 0);
        QCOMPARE(Painted::Count(drawn, secretColour), 0);
        QAbstractButton* radio = shown.question->Group()->button(0);
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
        QCOMPARE(shown.question->Chosen(), 0);
    }

    void courseTextShowsPicturesOfTheFolder_data()
    {
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("option");
        // How many times the picture should be drawn across the question and its options.
        QTest::addColumn<int>("pictures");
        const QString image = QStringLiteral("<img src=\"%1\">");
        QTest::newRow("question") << image.arg("inside.png") << "Yes" << 1;
        QTest::newRow("option") << "Which?" << image.arg("inside.png") << 1;
        QTest::newRow("path into the folder") << image.arg(pictures.filePath("inside.png")) << "Yes" << 1;
        QTest::newRow("both") << "Which? " + image.arg("inside.png") << image.arg("inside.png") << 2;
    }

    void courseTextShowsPicturesOfTheFolder()
    {
        QFETCH(QString, desc);
        QFETCH(QString, option);
        QFETCH(int, pictures);
        // The fetched number hides the member of the same name, hence this->.
        Shown shown(400, WithTexts(desc, option), this->pictures);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.frame));
        // Each picture is 30 × 20 = 600 pixels, so the "both" row expects 1200. An exact count
        // also catches one that is scaled, clipped or drawn twice. It assumes one grabbed pixel
        // per picture pixel.
        QCOMPARE(Painted::Count(shown.frame.grab().toImage(), insideColour), pictures * 30 * 20);
    }

    void pictureLabel()
    {
        QImage picture(800, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        LImage label;
        label.Picture(QPixmap::fromImage(picture));
        // The height of 10 is wrong on purpose: the label has to correct it to 150 by itself, and
        // again to 200 when the width becomes 400.
        label.resize(300, 10);
        label.show();
        QTRY_COMPARE(label.height(), 150);
        label.resize(400, 150);
        QTRY_COMPARE(label.height(), 200);

        LImage empty;
        // A null pixmap has no aspect ratio to keep, so the height must stay free: no upper limit,
        // and a minimum of only 1 × 1.
        empty.Picture(QPixmap());
        QCOMPARE(empty.PictureSize(), QSize(0, 0));
        empty.resize(300, 40);
        empty.show();
        QCOMPARE(empty.maximumHeight(), QWIDGETSIZE_MAX);
        QCOMPARE(empty.minimumSize(), QSize(1, 1));
    }

    void busyButton()
    {
        BLoad button(QStringLiteral("Start Exam"));
        button.resize(200, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QCOMPARE(button.Caption()->text(), QStringLiteral("Start Exam"));
        QSignalSpy clicked(&button, &BLoad::Clicked);
        QVERIFY(!button.Spinner()->isVisible());

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);

        button.SetBusy(true);
        QVERIFY(button.Busy());
        QVERIFY(button.Spinner()->isVisible());
        QVERIFY(button.Spinner()->Spinning());
        QTest::mouseClick(&button, Qt::LeftButton);
        // Still the one click from before: a busy button swallows the mouse.
        QCOMPARE(clicked.size(), 1);

        button.SetBusy(false);
        QVERIFY(!button.Spinner()->isVisible());
        QVERIFY(!button.Spinner()->Spinning());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 2);

        // Pressed, then dragged off before letting go: no click.
        QTest::mousePress(&button, Qt::LeftButton);
        // The position is relative to the button, so (-20, -20) is outside it, above and to the
        // left.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(clicked.size(), 2);
    }

    // A double click is one click, also when its first click makes another
    // button take the place of the one clicked.
    void doubleClickIsOneClick()
    {
        QWidget window;
        window.resize(240, 60);
        auto* first = new BLoad(QStringLiteral("End Exam"), &window);
        auto* second = new BLoad(QStringLiteral("Start Exam"), &window);
        for (BLoad* button : {first, second})
            button->setGeometry(20, 15, 200, 30);
        // A child hidden explicitly stays hidden when its window is shown.
        second->hide();
        connect(first, &BLoad::Clicked, second, [first, second] {
            first->hide();
            second->show();
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy firstClicks(first, &BLoad::Clicked);
        QSignalSpy secondClicks(second, &BLoad::Clicked);

        const QPoint point = first->geometry().center();
        // Sent to the window and not to a button, so that Qt delivers each press to whatever is
        // under the pointer at that moment. The first click swaps the buttons and the second press
        // falls on the new one, which must not count it.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, point);
        QCOMPARE(firstClicks.size(), 1);
        QVERIFY(second->isVisible());
        QCOMPARE(secondClicks.size(), 0);

        // A click of its own is a click again; so is a double click's first.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
        QCOMPARE(secondClicks.size(), 1);
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, point);
        // One more than before: the double click added a single click, not two.
        QCOMPARE(secondClicks.size(), 2);
    }
};

// Supplies main() with a QApplication and runs the private slots; a slot ending in _data fills the
// table for the test of the same name. The moc file is included below because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TestExamWidgets)
#include "test_exam_widgets.moc"
