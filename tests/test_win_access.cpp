// What a screen reader finds in the main window: every main screen, in
// English and Farsi, walked through Qt's accessibility tree as assistive
// technology walks it. An interactive element on show without a name fails,
// as does a list row without its role or a share without its value.
#include "app/look/AccessRoles.h"
#include "app/look/Theme.h"
#include "app/look/WFocus.h"
#include "app/Win.h"
#include "downloads/WDownload.h"
#include "library/WCourse.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "support/ScreenTour.h"
#include "support/WinFixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QtTest>
#include <memory>

namespace {
bool Interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

struct Walk {
    QStringList unnamed;
    QMap<QAccessible::Role, int> roles;
    int valued = 0;

    void Visit(QAccessibleInterface* face)
    {
        if (!face || !face->isValid() || face->state().invisible)
            return;
        const QAccessible::Role role = face->role();
        roles[role] += 1;
        if (Interactive(role) && face->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject* object = face->object();
            // An element without an object of its own (an entry of a box)
            // is told by the widget that holds it.
            QAccessibleInterface* holder = face;
            while (holder && !holder->object())
                holder = holder->parent();
            QObject* named = holder ? holder->object() : nullptr;
            unnamed << QStringLiteral("%1 %2 (%3, role %4)")
                           .arg(object ? QString() : QStringLiteral("a part of"),
                                named ? QString::fromLatin1(named->metaObject()->className()) : QStringLiteral("?"),
                                named ? named->objectName() : QString())
                           .arg(int(role));
        }
        if (face->valueInterface() && face->valueInterface()->currentValue().isValid())
            valued += 1;
        // A closed box's entries are its values, spoken as the box's value;
        // their list is walked when it opens, not before.
        if (role == QAccessible::ComboBox)
            return;
        for (int k = 0; k < face->childCount(); ++k)
            Visit(face->child(k));
    }
};

// Every window on show: the main window and the dialogs over it.
Walk WalkAll()
{
    Walk walk;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            walk.Visit(QAccessible::queryAccessibleInterface(top));
    }
    return walk;
}
}  // namespace

class TestWinAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WinFixture>();
        QAccessible::setActive(true);
    }

    void cleanupTestCase() { fixture.reset(); }

    // The role table: the program's rows are list items (the content
    // screen's tree items), its share lines
    // progress bars, its caption buttons buttons; anything else keeps Qt's.
    void roles_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("role");
        QTest::newRow("item row") << "WContent" << int(QAccessible::TreeItem);
        QTest::newRow("segment head") << "WSegHead" << int(QAccessible::TreeItem);
        QTest::newRow("course tile") << "WCourse" << int(QAccessible::ListItem);
        QTest::newRow("download row") << "WDownload" << int(QAccessible::ListItem);
        QTest::newRow("share line") << "WShare" << int(QAccessible::ProgressBar);
        QTest::newRow("caption button") << "BLoad" << int(QAccessible::Button);
        QTest::newRow("media row (through its base)") << "WMedia" << int(QAccessible::Client);
        QTest::newRow("Qt's button") << "QPushButton" << int(QAccessible::Client);
    }

    void roles()
    {
        QFETCH(QString, className);
        QFETCH(int, role);
        QCOMPARE(int(AccessRoles::For(className)), role);
    }

    void screens_data() { ScreenTour::Languages(); }

    // Each main screen in turn: no interactive element without a name.
    void screens()
    {
        QFETCH(QString, language);
        QStringList failures;
        QMap<QString, Walk> walks;
        const auto look = [&](const QString& screen) {
            const Walk walk = WalkAll();
            for (const QString& element : walk.unnamed)
                failures << screen + QStringLiteral(": ") + element;
            walks[screen] = walk;
        };
        // A context menu is walked while it is open, as a reader finds it.
        const auto lookInto = [&](Win& win, QMenu* menu, const QString& screen) {
            if (!menu) {
                failures << screen + QStringLiteral(": no menu");
                return;
            }
            menu->popup(win.mapToGlobal(win.rect().center()));
            QCoreApplication::processEvents();
            look(screen);
            delete menu;
        };
        const QString stopped = ScreenTour::Walk(*fixture, language, [&](Win& win, const QString& screen) {
            look(screen);
            if (screen == QLatin1String("courses")) {
                auto* tile = win.Side()->findChild<WCourse*>();
                lookInto(win, tile ? tile->BuildMenu() : nullptr, QStringLiteral("course menu"));
            }
            if (screen == QLatin1String("media")) {
                auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
                lookInto(win, media ? media->BuildMenu() : nullptr, QStringLiteral("media menu"));
            }
        });
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));

        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // The walks reached what they were to check.
        QVERIFY(walks["courses"].roles.value(QAccessible::ListItem) >= 1);
        QVERIFY(walks["course"].roles.value(QAccessible::TreeItem) >= 3);
        QVERIFY(walks["course"].roles.value(QAccessible::Tree) >= 1);
        QVERIFY(walks["courses"].roles.value(QAccessible::List) >= 1);
        QVERIFY(walks["downloads"].roles.value(QAccessible::ListItem) >= 1);
        QVERIFY(walks["media"].roles.value(QAccessible::Slider) >= 1);
        QVERIFY(walks["exam"].roles.value(QAccessible::RadioButton) >= 4);
        QVERIFY(walks["settings"].roles.value(QAccessible::ComboBox) >= 1);
        QVERIFY(walks["course menu"].roles.value(QAccessible::MenuItem) >= 6);
        QVERIFY(walks["media menu"].roles.value(QAccessible::MenuItem) >= 1);
        QVERIFY(walks["dialog"].roles.value(QAccessible::EditableText) >= 1);
        // Values: the seek slider's position, the download's percent.
        QVERIFY(walks["media"].valued >= 1);
        QVERIFY(walks["downloads"].valued >= 1);
    }

    // The ring of the keyboard's focus is whole at any screen ratio: its
    // light band and its accent band are each a pixel wide on every side,
    // also along the top and the left, where a line drawn on the edge would
    // lose its outer half.
    void focusRingIsWholeAtAnyRatio_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }

    void focusRingIsWholeAtAnyRatio()
    {
        QFETCH(int, ratio);
        QWidget window;
        WFocus ring(&window);
        ring.resize(60, 30);
        QImage image(60 * ratio, 30 * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        ring.render(&image);
        const QColor light(QLatin1String(Theme::ColorText));
        const QColor accent(QLatin1String(Theme::ColorAccent));
        for (int k = 0; k < ratio; ++k) {
            QCOMPARE(image.pixelColor(30 * ratio, k), light);
            QCOMPARE(image.pixelColor(k, 15 * ratio), light);
            QCOMPARE(image.pixelColor(30 * ratio, 30 * ratio - 1 - k), light);
            QCOMPARE(image.pixelColor(60 * ratio - 1 - k, 15 * ratio), light);
            QCOMPARE(image.pixelColor(30 * ratio, ratio + k), accent);
            QCOMPARE(image.pixelColor(ratio + k, 15 * ratio), accent);
        }
    }

    // A download row's value is its percent; a share line's its share.
    void values()
    {
        AccessRoles::Install();
        WDownload row(1, QStringLiteral("Lesson"));
        row.SetPercent(42);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ListItem);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Lesson"));
        QVERIFY(face->valueInterface());
        QCOMPARE(face->valueInterface()->currentValue().toInt(), 42);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("42%"));
    }
};

QTEST_MAIN(TestWinAccess)
#include "test_win_access.moc"
