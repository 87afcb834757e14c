// The whole window rendered in English and Farsi at wide and narrow widths,
// with nothing, an open course (and the keyboard's focus on a row), a text
// and a refused item on show, into
// <build>/screens/win-<language>-<width>-<state>.png to be looked at; each
// rendering is checked to keep the player and the side area apart and
// inside the window.
#include "app/Win.h"
#include "controls/WMain.h"
#include "library/JsonRead.h"
#include "library/SCourse.h"
#include "library/WContent.h"
#include "library/WSide.h"
#include "support/ExamFixture.h"
#include "support/WinFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <functional>
#include <memory>

// One fixture serves both languages and is reset at the start of each run. Every run publishes a
// course, opens a fresh window and walks it through the states in order, saving one picture per
// state and width: two languages, five states and four widths give forty files.
class TestWinScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    // The directory is a string literal set at build time and joined to "/screens" by the
    // compiler, so it does not depend on where the test is started.
    QDir screens{QStringLiteral(MARENDO_BINARY_DIR "/screens")};

    // Draws a 16:9 gradient and returns it as PNG bytes, so the test needs no picture file on
    // disk.
    static QByteArray Cover()
    {
        QImage image(640, 360, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 640, 360);
        gradient.setColorAt(0, QColor(40, 20, 90));
        gradient.setColorAt(1, QColor(10, 90, 90));
        painter.fillRect(image.rect(), gradient);
        // Painting has to be finished before the image is read for saving below.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // QBuffer writes straight into bytes, but only once it is open for writing.
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    void Publish(const QString& language)
    {
        const bool farsi = language == QLatin1String("Farsi");
        ExamFixture::Settings exam;
        exam.preq = true;
        // The order matters: render picks its rows by index, with 0 the text, 1 the first lesson,
        // 2 the exam and 3 the second lesson.
        fixture->Publish({WinFixture::Text(QByteArray::fromHex("7e0000000000000000000001"),
                                           farsi ? QString::fromUtf8("به دوره خوش آمدید") : QStringLiteral("Welcome to the course")),
                          WinFixture::Media("av.mave", farsi ? QString::fromUtf8("درس اول: قاب‌ها") : QStringLiteral("Lesson one: frames")),
                          ExamFixture::Item(ExamFixture::ExamId(1), exam),
                          WinFixture::Media("audio.mave", farsi ? QString::fromUtf8("درس دوم: صدا") : QStringLiteral("Lesson two: sound"),
                                            true)});
        QVERIFY(fixture->Server().AddImage(WinFixture::Lid(), WinFixture::Cid(), "cover.png", Cover()));
    }

    // The player and the side area side by side or one above the other,
    // apart, inside the one-pixel frame.
    static void CheckApart(Win& win, const QString& name)
    {
        // A 900 by 600 window leaves 898 by 598 inside the frame, starting at 1, 1.
        const QRect inside = win.rect().adjusted(1, 1, -1, -1);
        const QRect player = win.Main()->geometry();
        QVERIFY2(inside.contains(player), qPrintable(name));
        // A hidden side area has no place on screen to compare, so only the player is checked
        // then.
        if (win.Side()->isVisible()) {
            const QRect side = win.Side()->geometry();
            QVERIFY2(inside.contains(side), qPrintable(name));
            QVERIFY2(!player.intersects(side), qPrintable(name));
        }
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WinFixture>();
        QVERIFY(screens.mkpath("."));
    }

    void cleanupTestCase() { fixture.reset(); }

    void render_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Farsi") << QStringLiteral("Farsi");
    }

    void render()
    {
        QFETCH(QString, language);
        // The language and the course are set before the window is built, so that it starts with
        // both.
        fixture->Reset();
        fixture->Side().SetLanguage(language);
        Publish(language);
        Win win;
        QCOMPARE(win.Side()->layoutDirection(), language == QLatin1String("Farsi") ? Qt::RightToLeft : Qt::LeftToRight);
        // Only the side area mirrors for Farsi; the window's own direction stays left to right.
        QCOMPARE(win.layoutDirection(), Qt::LeftToRight);

        // Each state builds on the one before: the rows used by the last three exist only once
        // "course" has opened it. The lambdas hold win by reference and must run while it lives.
        const QList<QPair<QString, std::function<void()>>> states = {
            {"start", [] {}},
            {"course", [&win] { QVERIFY(WinFixture::Open(win)); }},
            // The ring of the keyboard's focus on an item row.
            {"focus",
             [&win] {
                 // A widget gets the keyboard's focus only in an active window, so activation is
                 // awaited before the row is focused.
                 win.activateWindow();
                 QVERIFY(QTest::qWaitForWindowActive(&win));
                 WinFixture::Row(win, 1)->setFocus(Qt::TabFocusReason);
             }},
            {"text", [&win] { win.Activate(WinFixture::Row(win, 0)); }},
            {"gated", [&win] { win.Activate(WinFixture::Row(win, 3)); }},
        };
        for (const auto& state : states) {
            state.second();
            // Two widths fall on each side of the switch, and 650 is the widest narrow one. The
            // next state starts at 900 again, so the arrangement is also changed back from narrow
            // to wide.
            for (int width : {900, 700, 650, 600}) {
                win.resize(width, width > 650 ? 600 : 760);
                QTest::qWait(50);
                // Polls until the window has taken up the expected arrangement; a picture taken
                // earlier could still show the previous one.
                QTRY_COMPARE(win.Narrow(), width <= 650 ? 1 : 0);
                QCoreApplication::processEvents();
                const QString name = QStringLiteral("win-%1-%2-%3").arg(language).arg(width).arg(state.first);
                CheckApart(win, name);
                // The name gives files such as win-Farsi-650-text.png, and a later run overwrites
                // them.
                QVERIFY(win.grab().save(screens.filePath(name + ".png")));
            }
        }
        fixture->Side().SetLanguage(QString());
    }
};

// Real widgets are shown here, so this main creates the application object they need.
QTEST_MAIN(TestWinScreens)
#include "test_win_screens.moc"
