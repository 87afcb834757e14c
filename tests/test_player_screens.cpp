/*
 * Walks one player window through its states in a fixed order, once for each pair of language and
 * window size, and grabs pictures along the way. The setup makes what the rows share: theme,
 * database, configuration, output folder and a temporary course folder with two pictures. Each row
 * then switches the translation, builds a new window and feeds it hand-made content, so a later
 * state starts from what the earlier one left behind. The layout check walks the visible widgets
 * after most states; the logo, text and exam screens are only grabbed.
 */
#include "app/config/Config.h"
#include "controls/LTime.h"
#include "controls/WFoot.h"
#include "controls/WGain.h"
#include "controls/WHead.h"
#include "controls/WMain.h"
#include "controls/WRate.h"
#include "controls/WSlider.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WText.h"
#include "store/Database.h"
#include "support/ExamFixture.h"
#include "support/TestEnv.h"
#include "support/Theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
// The texts of one test language. The name has three uses: it picks the translation, labels the
// test row and becomes part of the picture file names.
struct Language {
    QString name;
    QString title;
    QString chapter;
    QString heading;
    QString text;
};

// screens_data() picks entries by the indexes 0 and 1, so a third language needs its index added
// there. Both texts refer to wave.png, which initTestCase() saves in the course folder.
const Language languages[] = {
    {"English", "Lesson 3: Reading the waveform of a long recording", "Zooming in",
     "How sound is stored", "<p>Sound reaches the microphone as changes of air pressure, which are measured "
                            "thousands of times per second.</p><img src=wave.png><p>Each measurement becomes one "
                            "sample of the recording.</p>"},
    {"Farsi", QString::fromUtf8("درس سوم: خواندن شکل موج یک ضبط طولانی"), QString::fromUtf8("بزرگ‌نمایی"),
     QString::fromUtf8("صدا چگونه ذخیره می‌شود"),
     QString::fromUtf8("<p>صدا به صورت تغییرات فشار هوا به میکروفون می‌رسد که هزاران بار در ثانیه اندازه‌گیری "
                       "می‌شود.</p><img src=wave.png><p>هر اندازه‌گیری یک نمونه از ضبط می‌شود.</p>")},
};

// A 1280 × 720 RGB32 picture: a dark gradient with a lighter disc.
AVFrame* Picture()
{
    // Format and size must be set before av_frame_get_buffer(), which works out the planes from
    // them.
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB32;
    frame->width = 1280;
    frame->height = 720;
    // Alignment 0 lets FFmpeg choose, so a row may take more than 1280 × 4 = 5120 bytes. A failure
    // is fatal because QVERIFY returns without a value and cannot be used in a function that
    // returns a pointer.
    if (av_frame_get_buffer(frame, 0) < 0)
        qFatal("no frame buffer");
    // The image wraps the frame's own memory, so whatever is painted lands in the frame without a
    // copy. The stride comes from linesize because rows may be padded.
    QImage image(frame->data[0], 1280, 720, frame->linesize[0], QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1280, 720);
    gradient.setColorAt(0, QColor(20, 40, 70));
    gradient.setColorAt(1, QColor(90, 60, 30));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(200, 190, 150));
    painter.drawEllipse(QPoint(640, 360), 200, 200);
    return frame;
}

bool SavePicture(const QString& path, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawLine(0, size.height() / 2, size.width(), size.height() / 3);
    return image.save(path);
}

// What a laid-out widget must never do: stick out of its parent, overlap a
// sibling of the same layout, or cut its own one-line text.
void CheckLayout(QWidget* root, const QString& where)
{
    // A failed QVERIFY2 leaves only this function: the first fault ends the walk and marks the row
    // as failed, yet the caller goes on to its next state.
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Widgets whose parent has no layout are placed by hand and may overlap on purpose, so
        // they are left out, as are hidden ones.
        if (!widget->isVisible() || !widget->parentWidget() || !widget->parentWidget()->layout())
            continue;
        const QString name = where + QLatin1Char('/') + widget->metaObject()->className() + QLatin1Char(' ')
                             + widget->objectName();
        QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()),
                 qPrintable(name + " sticks out of its parent"));
        for (QWidget* sibling : widgets) {
            // Neighbours may touch but not share a pixel: a widget 10 wide at x = 0 passes beside
            // one at x = 10 and fails beside one at x = 9.
            if (sibling != widget && sibling->isVisible() && sibling->parentWidget() == widget->parentWidget())
                QVERIFY2(!widget->geometry().intersects(sibling->geometry()),
                         qPrintable(name + " overlaps " + sibling->metaObject()->className()));
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && label->pixmap() == nullptr)
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(name + " cuts \"" + label->text() + "\""));
        // The size hint covers the button's padding as well as its text. One pixel is tolerated: a
        // hint of 81 passes in a button 80 wide, 82 does not.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
            QVERIFY2(button->sizeHint().width() <= button->width() + 1,
                     qPrintable(name + " cuts \"" + button->text() + "\""));
    }
}
}  // namespace

// Renders the player area in each of its states, in English and Farsi and in
// a wide and a narrow window, into <build>/screens for a look by eye, and
// checks that nothing in the bars sticks out, overlaps or is cut.
class TestPlayerScreens : public QObject {
    Q_OBJECT

    TestEnv env;
    // Held by pointer so that it can be created in initTestCase() after OpenDatabase(); a plain
    // member would be constructed before it.
    std::unique_ptr<Config> config;
    QTemporaryDir course;
    QDir out{QStringLiteral(MARENDO_BINARY_DIR "/screens")};

    void Save(QWidget* widget, const QString& name)
    {
        QVERIFY(widget->grab().save(out.filePath(QStringLiteral("player-%1.png").arg(name))));
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
        QCoreApplication::setApplicationVersion(QStringLiteral("5.3.2.32"));
        TestTheme::Install();
        QVERIFY(OpenDatabase());
        config = std::make_unique<Config>();
        // Creates the output folder itself along with its parents, and also succeeds when it is
        // already there. Without it every save would fail.
        QVERIFY(out.mkpath(QStringLiteral(".")));
        QVERIFY(SavePicture(course.filePath(QStringLiteral("course.png")), {400, 400}, QColor(40, 90, 140)));
        QVERIFY(SavePicture(course.filePath(QStringLiteral("wave.png")), {900, 200}, QColor(60, 60, 60)));
    }

    void screens_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size");
        // Two languages by three sizes give six rows, such as "Farsi 600x338". The values streamed
        // in must have exactly the column types, int and QSize.
        for (int language : {0, 1})
            for (const QSize& size : {QSize(900, 560), QSize(600, 338), QSize(350, 197)})
                QTest::addRow("%s %dx%d", qPrintable(languages[language].name), size.width(), size.height())
                    << language << size;
    }

    void screens()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        const Language& lang = languages[language];
        // Comes before any widget is created, so texts looked up while the window is being built
        // are already in the row's language.
        QVERIFY(TestTheme::Translate(lang.name));
        const QString tag = QStringLiteral("%1-%2").arg(lang.name).arg(size.width());

        QWidget window;  // the main window: black, always left to right
        window.setObjectName(QStringLiteral("frame"));
        // The selector names the object, so the black background stays on the window and does not
        // spread to its children.
        window.setStyleSheet(QStringLiteral("QWidget#frame {background: #000}"));
        window.setLayoutDirection(Qt::LeftToRight);
        window.resize(size);
        auto* area = new WMain(&window);
        area->Build();
        area->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        // The window has to be on screen before the checks, since CheckLayout() skips whatever is
        // not visible and would otherwise pass without looking at anything.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Save(&window, tag + "-logo");

        area->Loading(0, QString());
        area->Course(QDir(course.path()), QStringLiteral("course.png"));
        area->Loading(0.42, QCoreApplication::translate("Downloader", "Error %1 while downloading from %2")
                                .arg(99)
                                .arg(QStringLiteral("http://dl3")));
        Save(&window, tag + "-loading");
        CheckLayout(area, tag + " loading");

        ContentRow video;
        video.type = QStringLiteral("vid");
        video.media.title = lang.title;
        // 90190 s is 25 h 3 min 10 s. The other values fall inside it in the order 20000
        // (position), 40000 (second chapter), 55000 (available), 66000 (third chapter).
        video.media.seconds = 90190;  // over a day
        video.media.chapters = {{lang.chapter, 0}, {lang.chapter + " 2", 40000}, {lang.chapter + " 3", 66000}};
        WMedia videoItem(video);
        area->Started(&videoItem, 1280, 720);
        area->Paint(Picture());
        area->Foot()->Seek()->Available(55000);
        QTest::mouseClick(area->Foot()->Time(), Qt::LeftButton);  // counting down: the longest text
        area->Foot()->Position(20000);
        area->Foot()->Playing(true);
        Save(&window, tag + "-video");
        CheckLayout(area, tag + " video");

        // The pointer is over one of the two at a time.
        area->Foot()->Gain()->Step(70, false);
        area->Foot()->Rate()->Step(10, false);
        area->Foot()->Rate()->Badge(10);
        for (QWidget* control : std::initializer_list<QWidget*>{area->Foot()->Gain(), area->Foot()->Rate()}) {
            // Hovering is imitated by sending the event directly. processEvents() then lets
            // pending layout and paint work run before the grab, and the Leave event below ends
            // the hover before the next control has its turn.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(control, &enter);
            QCoreApplication::processEvents();
            const QString name = tag + "-footer-" + control->metaObject()->className();
            Save(area->Foot(), name);
            CheckLayout(area->Foot(), name);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(control, &leave);
        }
        area->Head()->WindowState(true, false);
        area->Head()->Pinned(true);
        Save(area->Head(), tag + "-header-maximized");
        CheckLayout(area->Head(), tag + " header");

        ContentRow audio;
        audio.type = QStringLiteral("aud");
        audio.media.audio = true;
        audio.media.title = lang.title;
        // Under a minute, the other extreme from the video's length of more than a day.
        audio.media.seconds = 59;
        WMedia audioItem(audio);
        area->Started(&audioItem, 0, 0);
        QTest::mouseClick(area->Foot()->Time(), Qt::LeftButton);
        area->Foot()->Position(12);
        Save(&window, tag + "-audio");
        CheckLayout(area, tag + " audio");

        ContentRow text;
        text.type = QStringLiteral("txt");
        text.title = lang.heading;
        text.html = lang.text;
        WText textItem(text);
        area->Text(&textItem);
        Save(&window, tag + "-text");

        // Keeps the exam row alive until the end of the function, because the area is given only a
        // raw pointer to it.
        const auto exam = ExamFixture::Row(ExamFixture::Item(ExamFixture::ExamId(1), ExamFixture::Settings()));
        area->Exam(exam.get());
        Save(&window, tag + "-exam");

        area->Error(15, 0, QString());
        Save(&window, tag + "-error");
        CheckLayout(area, tag + " error");
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPlayerScreens)
#include "test_player_screens.moc"
