#include "app/Theme.h"
#include "app/WDialog.h"
#include "app/Win.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QtTest>

class TestWin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qApp->setStyleSheet(Theme::StyleSheet()); }

    void showsAnEmptyDarkWindowAndClosesCleanly()
    {
        Win win;
        QVERIFY(win.isVisible());
        QVERIFY(win.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(win.size(), QSize(900, 600));
        const QImage picture = win.grab().toImage();
        QCOMPARE(picture.pixelColor(450, 300), QColor(Qt::black));

        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        QTimer::singleShot(0, &win, &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!win.isVisible());
        QVERIFY(win.Closed());
    }

    void databaseErrorDialog()
    {
        Win win;
        QVERIFY(!win.DbError(QSqlError()));
        QVERIFY(win.findChildren<WDialog*>().isEmpty());

        QVERIFY(win.DbError(QSqlError(QStringLiteral("disk I/O error"), QStringLiteral("Unable to fetch row"),
                                      QSqlError::StatementError)));
        const QList<WDialog*> dialogs = win.findChildren<WDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.first()->isVisible());
        const QList<QPushButton*> buttons = dialogs.first()->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Reset APP"));
        QStringList texts;
        for (auto* label : dialogs.first()->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(texts.join('|').contains(QStringLiteral("DB 2 Error.<br>Unable to fetch row disk I/O error")),
                 qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(TestWin)
#include "test_win.moc"
