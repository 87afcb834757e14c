/*
 * Checks the message dialog WDialog: its title row, its row of buttons, dragging, and its place
 * over the parent window. A dialog is built by adding buttons and then setting the text, whose
 * second argument says whether it opens at once or waits for show or exec. A click closes the
 * dialog, runs the button's action if it has one, and leaves the deletion to the event loop.
 * Positions are compared in global coordinates, because a dialog and its parent are separate
 * windows.
 */
#include "app/look/WDialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TestWDialog : public QObject {
    Q_OBJECT

    static QList<QPushButton*> Buttons(WDialog& dialog)
    {
        // Sorted by x, so that an index means the place from left to right, whatever order
        // findChildren gives. With several buttons this needs a dialog that has already been laid
        // out.
        QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return buttons;
    }

    // Takes a global point and works out the local one at the moment of sending, because the
    // dialog moves under the mouse during a drag. On release no button is reported as held any
    // more, as with real events.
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
        // The title label exists even without a title and is merely hidden, so it can be looked up
        // in both cases.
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
        // AddButton returns the dialog, which allows the calls to be chained.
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
            // right() is the last pixel inside the button, so + 1 would touch it. A button at 0
            // that is 100 wide ends at 99, and the next one starts at 101.
            QCOMPARE(buttons[i]->x(), buttons[i - 1]->geometry().right() + 2);  // one pixel between
            QCOMPARE(buttons[i]->y(), buttons[0]->y());
        }
        QVERIFY(buttons[0]->y() > dialog.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->y());
    }

    void buttonClosesDeletesThenRunsItsAction()
    {
        // QPointer turns null when the dialog is destroyed, which makes the deletion visible to
        // the test.
        QPointer<WDialog> dialog = new WDialog(nullptr);
        bool ran = false;
        bool closedFirst = false;
        dialog->AddButton(QStringLiteral("Go"), [&] {
            ran = true;
            // Reads the dialog from within the action, so it must be closed by then but not yet
            // destroyed.
            closedFirst = !dialog->isVisible();
        });
        dialog->AddButton(QStringLiteral("Nothing"), nullptr);
        dialog->SetText(QStringLiteral("Message"), true);
        // With true as its second argument, SetText has opened the dialog without a call to show.
        QVERIFY(dialog->isVisible());
        Buttons(*dialog)[0]->click();
        QVERIFY(ran);
        QVERIFY(closedFirst);
        // Processing events in the ordinary way does not carry out a deleteLater, so the deferred
        // deletion is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());

        // A button without an action must close and delete the dialog just the same.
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
        // exec blocks until the dialog closes, so the click is queued beforehand and arrives once
        // the dialog's own event loop runs.
        QTimer::singleShot(0, &dialog, [&dialog] { Buttons(dialog)[0]->click(); });
        // The action runs after the dialog has closed, and the result it sets there must still be
        // the one exec returns.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void leftButtonDragsRightButtonDoesNot()
    {
        WDialog dialog(nullptr);
        dialog.SetText(QStringLiteral("Drag me"), false);
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read only after the window is exposed, since the window system may put it elsewhere than
        // move asked.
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
        // The distance counts from the point of the press, not from the previous move. Adding up
        // both moves would give 120, 70 instead of 70, 40.
        QCOMPARE(dialog.pos(), start + QPoint(70, 40));

        // After the release, a move without a button must leave the dialog where it was dropped.
        Mouse(&dialog, QEvent::MouseMove, Qt::NoButton, grab + QPoint(200, 200));
        QCOMPARE(dialog.pos(), start + QPoint(70, 40));
    }

    void centredOnTheParentWindow()
    {
        QWidget window;
        window.setGeometry(1000, 300, 900, 600);
        auto* inner = new QWidget(&window);
        // A small widget in the corner of the window, whose centre is far from the window's.
        // Centring on the direct parent would therefore be noticed.
        inner->setGeometry(10, 10, 50, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new WDialog(inner);
        // The dialog has not been shown, so its position must already be set on construction.
        const QPoint dialogCentre = dialog->mapToGlobal(dialog->rect().center());
        const QPoint windowCentre = window.mapToGlobal(window.rect().center());
        // One pixel of difference is allowed, since the centre of an even length falls between two
        // pixels.
        QVERIFY2((dialogCentre - windowCentre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(dialogCentre.x()).arg(dialogCentre.y())
                                .arg(windowCentre.x()).arg(windowCentre.y())));
        delete dialog;
    }

    // A message makes the dialog as tall as its text needs: wherever that
    // leaves the height, the dialog sits centred on the window.
    void messageDialogsSitCentred_data()
    {
        // Has no line breaks of its own, so its height depends on how the label wraps it at the
        // dialog's width.
        const QString longLine = QStringLiteral("Unable to fetch row: database disk image is malformed ").repeated(6);
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("open");
        QTest::newRow("one line, opened") << QStringLiteral("DB 2 Error.") << true;
        QTest::newRow("five lines, opened")
            << QStringLiteral("DB 2 Error.<br>disk I/O error<br>Unable to fetch row<br>while reading<br>courses") << true;
        QTest::newRow("wrapped driver text, opened") << QStringLiteral("DB 2 Error.<br>") + longLine << true;
        QTest::newRow("five lines, run later")
            << QStringLiteral("DB 2 Error.<br>disk I/O error<br>Unable to fetch row<br>while reading<br>courses") << false;
    }

    void messageDialogsSitCentred()
    {
        QFETCH(QString, text);
        QFETCH(bool, open);
        QWidget window;
        window.setGeometry(1000, 300, 900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new WDialog(&window);
        dialog->AddButton(QStringLiteral("Reset APP"), nullptr);
        dialog->SetText(text, open);
        if (!open)
            dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Taller than the smallest message, and nothing of the text cut off.
        QLabel* label = nullptr;
        // Two kinds of label sit directly in the dialog; the one not named "head" carries the
        // message.
        for (auto* child : dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->objectName() != QStringLiteral("head"))
                label = child;
        }
        QVERIFY(label);
        // Only for texts with a line break, as the single line may well fit the smallest height.
        if (text.contains(QStringLiteral("<br>")))
            QVERIFY2(dialog->height() > 120, qPrintable(QString::number(dialog->height())));
        // heightForWidth gives the height the wrapped text needs at the label's present width, so
        // anything less would cut off lines.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
        // No title is set here, so apart from the message just 40 pixels are left. A dialog that
        // kept an earlier height would fail this.
        QCOMPARE(dialog->height(), label->height() + 40);
        const QPoint dialogCentre = dialog->mapToGlobal(dialog->rect().center());
        const QPoint windowCentre = window.mapToGlobal(window.rect().center());
        // The centre is checked after the height has settled. Growing without moving again would
        // shift it down by half of the added height.
        QVERIFY2((dialogCentre - windowCentre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("height %1: %2,%3 vs %4,%5").arg(dialog->height()).arg(dialogCentre.x())
                                .arg(dialogCentre.y()).arg(windowCentre.x()).arg(windowCentre.y())));
        delete dialog;
    }
};

QTEST_MAIN(TestWDialog)
#include "test_wdialog.moc"
