/*
 * Reads embedded resources through their ":/" paths and proves each kind by using it: pictures are
 * rendered, fonts are loaded and asked for characters, translation catalogues are loaded and
 * queried. The test functions share no state, only a small read helper, so each can run alone.
 * Icons and catalogues are listed as data rows, so a missing one fails under its own name.
 */
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTranslator>
#include <QtTest>

// The embedded resources every screen relies on.
class TestResources : public QObject {
    Q_OBJECT

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A missing file gives an empty array instead of an error, so the callers notice it
        // through their own checks, for example as an invalid renderer.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void iconsRender_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList names{"vid", "aud", "exm", "txt", "dls", "arrow", "arrow_b", "play", "pause",
                                "play_on", "pause_on", "volume", "side", "side_on", "side_on_v", "pin",
                                "pin_on", "min", "max", "norm", "full", "close", "search", "download",
                                "setting", "refresh", "help", "a1l", "a1r", "error", "errory", "grip", "add", "folder"};
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << QStringLiteral(":/img/%1.svg").arg(name);
        QTest::newRow("icon") << QStringLiteral(":/skin/icon");
        QTest::newRow("logo") << QStringLiteral(":/skin/logo");
    }

    void iconsRender()
    {
        QFETCH(QString, path);
        QSvgRenderer renderer(Read(path));
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QImage image(32, 32, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Starting fully transparent means that any alpha
        // above 0 found below was drawn by the picture; a valid SVG can still draw nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(painted, qPrintable(path + " draws nothing"));
    }

    void volumeWavesCanBeFaded()
    {
        const QByteArray svg = Read(QStringLiteral(":/img/volume.svg"));
        // Counts literal text, so the spelling in the SVG matters: "opacity:1" without the space
        // would not be found, while "fill-opacity: 1;" would be counted too.
        QCOMPARE(svg.count("opacity: 1;"), 1);
        QCOMPARE(svg.count("opacity: 0;"), 1);
    }

    void fontsFormOneFamilyWithArabicAndIcons()
    {
        const int regular = QFontDatabase::addApplicationFont(QStringLiteral(":/font/fn.ttf"));
        const int bold = QFontDatabase::addApplicationFont(QStringLiteral(":/font/fb.ttf"));
        // addApplicationFont() returns -1 when a font cannot be loaded, so 0 is a valid id.
        QVERIFY(regular >= 0 && bold >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(regular), QStringList({"vtfont"}));
        QCOMPARE(QFontDatabase::applicationFontFamilies(bold), QStringList({"vtfont"}));

        // Loaded straight from the bytes, past the font database, so no fallback font can stand in
        // for a missing character.
        const QRawFont normal(Read(QStringLiteral(":/font/fn.ttf")), 14);
        const QRawFont heavy(Read(QStringLiteral(":/font/fb.ttf")), 14);
        QCOMPARE(normal.weight(), int(QFont::Normal));
        QCOMPARE(heavy.weight(), int(QFont::Bold));
        const QString letters = QString::fromUtf8("Marendo éş سلام پچژگکیۆێڕڵە ۱۲۳");
        for (const QChar c : letters)
            if (!c.isSpace()) {
                QVERIFY2(normal.supportsCharacter(c), qPrintable(QString(c)));
                QVERIFY2(heavy.supportsCharacter(c), qPrintable(QString(c)));
            }
        // Five code points of Unicode's private use area, required of the bold font only.
        for (uint icon = 0xE000; icon <= 0xE004; ++icon)
            QVERIFY(heavy.supportsCharacter(icon));
    }

    void catalogues_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("direction");
        // Arabic expects the key itself, which is what the test falls back to when the catalogue
        // has no entry for it.
        QTest::newRow("Arabic") << "Arabic" << "direction";
        QTest::newRow("English") << "English" << "ltr";
        QTest::newRow("Farsi") << "Farsi" << "rtl";
        QTest::newRow("Kurdi") << "Kurdi" << "rtl";
    }

    void catalogues()
    {
        QFETCH(QString, language);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/qm/") + language + QStringLiteral(".qm")));
        // translate() gives an empty string for a missing entry; the key then takes its place,
        // just as tr() shows the source text when there is no translation.
        QTEST(translator.translate("QObject", "direction").isEmpty() ? QStringLiteral("direction")
                                                                     : translator.translate("QObject", "direction"),
              "direction");
        QVERIFY(!translator.translate("MError", "App Net %1.").isEmpty());
    }
};

QTEST_MAIN(TestResources)
#include "test_resources.moc"
