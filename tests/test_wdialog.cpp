#include "app/WDialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TestWDialog : public QObject {
    Q_OBJECT

    static QList<QPushButton*> Buttons(WDialog& dialog)
    {
        QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return buttons;
    }

    static void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint global)
    {
        QMouseEvent event(type, target->mapFromGlobal(global), global, button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

private slots:
    void titleRowOnlyWithTitle()
    {
        WDialog plain(nullptr);
        plain.SetText(QStringLiteral("Hello"), false);
        plain.show();
        QVERIFY(!plain.findChild<QLabel*>(QStringLiteral("head"))->isVisible());

        WDialog titled(nullptr);
        titled.SetTitle(QStringLiteral("Marendo Language"));
        titled.SetText(QStringLiteral("Hello"), false);
        titled.show();
        auto* head = titled.findChild<QLabel*>(QStringLiteral("head"));
        QVERIFY(head->isVisible());
        QCOMPARE(head->text(), QStringLiteral("Marendo Language"));
    }

    void buttonsShareTheRowInOrder()
    {
        WDialog dialog(nullptr);
        dialog.AddButton(QStringLiteral("One"), nullptr)->AddButton(QStringLiteral("Two"), nullptr)
            ->AddButton(QStringLiteral("Three"), nullptr);
        dialog.SetText(QStringLiteral("Three buttons"), false);
        dialog.resize(400, dialog.height());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<QPushButton*> buttons = Buttons(dialog);
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->text(), QStringLiteral("One"));
        QCOMPARE(buttons[1]->text(), QStringLiteral("Two"));
        QCOMPARE(buttons[2]->text(), QStringLiteral("Three"));
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(buttons[i]->x(), buttons[i - 1]->geometry().right() + 2);  // one pixel between
            QCOMPARE(buttons[i]->y(), buttons[0]->y());
        }
        QVERIFY(buttons[0]->y() > dialog.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->y());
    }

    void buttonClosesDeletesThenRunsItsAction()
    {
        QPointer<WDialog> dialog = new WDialog(nullptr);
        bool ran = false;
        bool closedFirst = false;
        dialog->AddButton(QStringLiteral("Go"), [&] {
            ran = true;
            closedFirst = !dialog->isVisible();
        });
        dialog->AddButton(QStringLiteral("Nothing"), nullptr);
        dialog->SetText(QStringLiteral("Message"), true);
        QVERIFY(dialog->isVisible());
        Buttons(*dialog)[0]->click();
        QVERIFY(ran);
        QVERIFY(closedFirst);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());

        QPointer<WDialog> quiet = new WDialog(nullptr);
        quiet->AddButton(QStringLiteral("Close"), nullptr);
        quiet->SetText(QStringLiteral("Message"), true);
        Buttons(*quiet)[0]->click();
        QVERIFY(!quiet->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(quiet.isNull());
    }

    void execReturnsTheResultAnActionSets()
    {
        WDialog dialog(nullptr);
        dialog.AddButton(QStringLiteral("Select"), [&dialog] { dialog.setResult(QDialog::Accepted); });
        dialog.SetText(QStringLiteral("Pick"), false);
        QTimer::singleShot(0, &dialog, [&dialog] { Buttons(dialog)[0]->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void leftButtonDragsRightButtonDoesNot()
    {
        WDialog dialog(nullptr);
        dialog.SetText(QStringLiteral("Drag me"), false);
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        const QPoint grab = dialog.mapToGlobal(QPoint(20, 20));

        Mouse(&dialog, QEvent::MouseButtonPress, Qt::RightButton, grab);
        Mouse(&dialog, QEvent::MouseMove, Qt::RightButton, grab + QPoint(50, 30));
        Mouse(&dialog, QEvent::MouseButtonRelease, Qt::RightButton, grab + QPoint(50, 30));
        QCOMPARE(dialog.pos(), start);

        Mouse(&dialog, QEvent::MouseButtonPress, Qt::LeftButton, grab);
        Mouse(&dialog, QEvent::MouseMove, Qt::LeftButton, grab + QPoint(50, 30));
        Mouse(&dialog, QEvent::MouseMove, Qt::LeftButton, grab + QPoint(70, 40));
        Mouse(&dialog, QEvent::MouseButtonRelease, Qt::LeftButton, grab + QPoint(70, 40));
        QCOMPARE(dialog.pos(), start + QPoint(70, 40));

        Mouse(&dialog, QEvent::MouseMove, Qt::NoButton, grab + QPoint(200, 200));
        QCOMPARE(dialog.pos(), start + QPoint(70, 40));
    }

    void centredOnTheParentWindow()
    {
        QWidget window;
        window.setGeometry(1000, 300, 900, 600);
        auto* inner = new QWidget(&window);
        inner->setGeometry(10, 10, 50, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new WDialog(inner);
        const QPoint dialogCentre = dialog->mapToGlobal(dialog->rect().center());
        const QPoint windowCentre = window.mapToGlobal(window.rect().center());
        QVERIFY2((dialogCentre - windowCentre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(dialogCentre.x()).arg(dialogCentre.y())
                                .arg(windowCentre.x()).arg(windowCentre.y())));
        delete dialog;
    }
};

QTEST_MAIN(TestWDialog)
#include "test_wdialog.moc"
