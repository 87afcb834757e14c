/*
 * Checks how an error's kind, code and text become what the user sees. The table test feeds rows
 * to DescribeError and compares the returned ErrorView field by field, while the other tests drive
 * the MError widget through Show() and look at its buttons, help address and icon. The expected
 * texts are English, so initTestCase has to load and install the translator before the tests run.
 * The widget tests reuse DescribeError for the expected message instead of spelling it out again.
 */
#include "errors/ErrorKinds.h"
#include "errors/MError.h"

#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// The error vocabulary as the user sees it in English.
class TestErrors : public QObject {
    Q_OBJECT

    QTranslator english;

    // Mean green of the painted pixels: high for amber, low for red.
    static double MeanGreen(const QImage& image)
    {
        // Pixels with an alpha of 200 or less are skipped, so the transparent surroundings and
        // soft edges of an icon don't pull the mean down. An image with no pixel left to count
        // gives 0 instead of a division by zero.
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200) {
                    sum += c.green();
                    ++count;
                }
            }
        return count ? sum / count : 0;
    }

private slots:
    void initTestCase()
    {
        // The translator is a member because installTranslator() doesn't take ownership: it has to
        // stay alive for as long as texts are looked up.
        QVERIFY(english.load(QStringLiteral(":/qm/English")));
        QCoreApplication::installTranslator(&english);
    }

    void kindTable_data()
    {
        // Values are streamed into a row in the order of these columns and with exactly their
        // types, so a new column needs a value at the same place in each row below. The style
        // travels as an int, which spares the enum a metatype registration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("helpText");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<int>("buttons");

        using V = ErrorView;
        const int none = int(V::Style::Hidden), message = int(V::Style::Message);
        const int help = int(V::Style::Help), update = int(V::Style::Update);
        const QString errHelp = QStringLiteral("Error Help");

        QTest::newRow("cancelled") << 0 << 0 << "" << none << "" << "" << "" << 0;
        QTest::newRow("new version") << 1 << 0 << "" << update << "A new version of the app is available."
                                     << "Download New Version" << "../#p1" << V::Foot;
        QTest::newRow("network 5") << 3 << 5 << "" << help
                                   << "Network error 5 occurred while connecting to the server."
                                   << "Network Error Help" << "errors#net5" << V::Foot;
        QTest::newRow("audio") << 4 << 2 << "" << help << "Error2 in playing audio." << errHelp
                               << "settings#aud-err" << V::Foot;
        QTest::newRow("exam gate") << 5 << 0 << "" << message
                                   << "You have not passed the prerequisite test for this part." << "" << ""
                                   << V::GoToExam;
        QTest::newRow("open") << 11 << 7 << "" << help << "Error 7 occured while openning the file." << errHelp
                              << "errors#fopen" << (V::Foot | V::Retry);
        QTest::newRow("short header") << 12 << 99 << "" << help << "Error 99 occured while reading the file."
                                      << errHelp << "errors#fread" << (V::Foot | V::Retry);
        QTest::newRow("write") << 13 << 0 << "" << help << "Error 0 occured while writing the file." << errHelp
                               << "errors#fwrite" << (V::Foot | V::Retry);
        QTest::newRow("space") << 14 << 120 << "D:/" << help << "Free up at least 120 MB of space on drive D:/."
                               << errHelp << "errors#fspace" << (V::Foot | V::Retry);
        // A path that itself holds a placeholder must come out unchanged. Chained QString::arg()
        // calls would break it if the path went in before a later value, which would then replace
        // the %1 inside the path.
        QTest::newRow("space path with %1") << 14 << 3 << "/media/%1" << help
                                            << "Free up at least 3 MB of space on drive /media/%1." << errHelp
                                            << "errors#fspace" << (V::Foot | V::Retry);
        QTest::newRow("parse") << 15 << 0 << "" << help
                               << "An error accured while processing the file, if it happens again, delete the file and download it again."
                               << errHelp << "errors#fparse" << (V::Foot | V::Retry | V::Redownload);
        QTest::newRow("unsupported") << 550 << 0 << "" << update
                                     << "This version of the app is no longer supported, please download and instal the new version."
                                     << "Download New Version" << "../#p1" << V::Foot;
        QTest::newRow("unknown file") << 580 << 0 << "" << message
                                      << "This file is not uploaded or removed from the server by the publisher."
                                      << "" << "" << 0;
        QTest::newRow("newer file") << 581 << 0 << "" << update
                                    << "This file requires a newer version of the app to be played."
                                    << "Download New Version" << "../#p1" << V::Foot;
        QTest::newRow("incomplete") << 582 << 0 << "" << message << "This file is not completely uploaded yet."
                                    << "" << "" << 0;
        QTest::newRow("expired") << 583 << 0 << "" << message
                                 << "Downloads are limited for this account. Contact support for more information."
                                 << "" << "" << V::Support;
        QTest::newRow("limited") << 584 << 0 << "" << message
                                 << "It is not possible to access this article due to one of the reasons of not passing the prerequisite exam, not paying the installments or... Contact support for more information."
                                 << "" << "" << V::Support;
        // The hyphen in "700-5" is the sign of the code -5, printed straight after the kind. The
        // unknown errors further down differ: there kind 9 and code 0 give "9-0", with a hyphen
        // that belongs to the message.
        QTest::newRow("play 700") << 700 << -5 << "" << message << "Error 700-5 occured while playing the file."
                                  << "" << "" << (V::Retry | V::Redownload);
        QTest::newRow("play 642") << 642 << -22 << "" << message << "Error 642-22 occured while playing the file."
                                  << "" << "" << (V::Retry | V::Redownload);
        QTest::newRow("unknown") << 9 << 0 << "" << message << "Unknown error 9-0 occured." << "" << "" << 0;
        // A text that comes with an unknown kind replaces the whole message, so neither the kind
        // nor the code appears in it.
        QTest::newRow("unknown with text") << 9 << 0 << "Disk on fire" << message << "Disk on fire" << "" << ""
                                           << 0;
        QTest::newRow("negative kind") << -3 << 4 << "" << message << "Unknown error -3-4 occured." << "" << ""
                                       << 0;
        // This row and the next probe the edges of the known kinds: 560 lies in the gap between
        // 550 and 580, and 585 is one past 584. A range check drawn too widely would give them a
        // neighbour's message.
        QTest::newRow("between 550 and 580") << 560 << 1 << "" << message << "Unknown error 560-1 occured."
                                             << "" << "" << 0;
        QTest::newRow("585") << 585 << 0 << "" << message << "Unknown error 585-0 occured." << "" << "" << 0;
    }

    void kindTable()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        const ErrorView view = DescribeError(kind, code, text);
        // QTEST compares with the column of that name in the current row, so the expected values
        // need no QFETCH of their own.
        QTEST(int(view.style), "style");
        QTEST(view.message, "message");
        QTEST(view.helpText, "helpText");
        QTEST(view.anchor, "anchor");
        QTEST(view.buttons, "buttons");
        // Amber has no column because it follows from the kind alone. Kinds 550 and 581 share the
        // Update style with kind 1 and still must not be amber.
        QCOMPARE(view.amber, kind == 1);
    }

    void overlayShowsTheRowsButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("foot");
        QTest::addColumn<QString>("visible");  // R retry, D redownload, E exam, S support, H help

        // The letters form a set that is searched with contains(), so "DR" and "RD" mean the same.
        // A letter left out is tested too: its button has to be invisible.
        QTest::newRow("network") << 3 << true << "H";
        QTest::newRow("space") << 14 << true << "RH";
        QTest::newRow("parse") << 15 << true << "DRH";
        QTest::newRow("exam") << 5 << true << "E";
        QTest::newRow("unknown file") << 580 << false << "";
        QTest::newRow("limited") << 584 << true << "S";
        QTest::newRow("play") << 640 << true << "DR";
        QTest::newRow("update") << 1 << true << "H";
    }

    void overlayShowsTheRowsButtons()
    {
        QFETCH(int, kind);
        QFETCH(bool, foot);
        QFETCH(QString, visible);
        QWidget area;
        area.resize(640, 360);
        // The overlay is a child of area and is deleted with it. The area has to be shown as well,
        // since isVisible() is false for a child of a hidden parent.
        auto* overlay = new MError(&area);
        area.show();
        overlay->Show(kind, 1, QString());
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Foot()->isVisible(), foot);
        QCOMPARE(overlay->RetryButton()->isVisible(), visible.contains('R'));
        QCOMPARE(overlay->RedownloadButton()->isVisible(), visible.contains('D'));
        QCOMPARE(overlay->ExamButton()->isVisible(), visible.contains('E'));
        QCOMPARE(overlay->SupportButton()->isVisible(), visible.contains('S'));
        QCOMPARE(overlay->HelpButton()->isVisible(), visible.contains('H'));
        QCOMPARE(overlay->MessageLabel()->text(), DescribeError(kind, 1, QString()).message);
    }

    void helpUrlAndHiding()
    {
        // Set before the overlay exists, so the host is in place whenever the address is built.
        qputenv("MARENDO_SERVER_HOST", "help.test");
        MError overlay;
        overlay.Show(3, 5, QString());
        QCOMPARE(overlay.HelpButton()->text(), QStringLiteral("Network Error Help"));
        QCOMPARE(overlay.HelpUrl(), QStringLiteral("https://help.test/player/help/errors#net5"));
        overlay.Show(1, 0, QString());
        // The anchor is appended to the help folder as it stands: "../#p1" keeps its dots in the
        // address and isn't resolved to the parent folder here.
        QCOMPARE(overlay.HelpUrl(), QStringLiteral("https://help.test/player/help/../#p1"));
        overlay.Show(0, 0, QString());
        QVERIFY(overlay.isHidden());
        qunsetenv("MARENDO_SERVER_HOST");
    }

    void onlyKindOneIsAmber()
    {
        MError overlay;
        overlay.Show(1, 0, QString());
        // ReturnByValue selects the QLabel::pixmap() overload that returns a pixmap and not a
        // pointer. The image is taken before the next Show(), which replaces the icon.
        const QImage amber = overlay.IconLabel()->pixmap(Qt::ReturnByValue).toImage();
        overlay.Show(550, 0, QString());
        const QImage red = overlay.IconLabel()->pixmap(Qt::ReturnByValue).toImage();
        QVERIFY(!amber.isNull());
        QVERIFY(amber != red);
        // Amber and red both have a strong red part, so green tells them apart. The margin of 60
        // on the 0 to 255 scale asks for a clear difference: a red mean of 40 needs an amber mean
        // above 100.
        QVERIFY2(MeanGreen(amber) > MeanGreen(red) + 60, "the amber triangle is the yellowish one");
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestErrors)
#include "test_errors.moc"
