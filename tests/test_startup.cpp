/*
 * Runs the start-up code inside the test process and checks what the user would meet: the language
 * question, a failure dialog or the main window. Start sets a polling timer going and calls
 * Startup::Run, which returns only after the timer's handler has answered the dialogs or closed
 * the window; what was on screen is gathered in a Seen. Two starts within a test share state
 * through the database file in the data folder, so Start drops all database connections before it
 * returns.
 */
#include "app/Startup.h"
#include "app/Win.h"
#include "app/config/Config.h"
#include "app/look/Languages.h"
#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>

// Runs the real start-up sequence on the test's application object and plays
// the user's part from a timer: answering dialogs and closing the window.
class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Holds copies taken while the widgets were on screen, so the checks can run after the program
    // has ended.
    struct Seen {
        QStringList dialogTexts;  // label texts of every themed dialog shown
        QStringList buttons;      // button captions of those dialogs
        QStringList languages;    // rows of a language list
        QString preselected;
        // Stays false when no main window became visible, which is how the tests tell that a start
        // ended at its dialog.
        bool window = false;
        bool leftToRight = false;
        QString language;
        QString styleSheet;
    };

    static void CloseDatabases()
    {
        // connectionNames() returns a list of its own, so removing connections inside the loop is
        // fine.
        for (const QString& name : QSqlDatabase::connectionNames()) {
            // Passing false fetches the connection without opening it. The temporary handle is
            // gone by the end of the statement, before the connection is removed.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // Starts the program; `answer` picks the button of each dialog by caption
    // (and, for the language dialog, the row to choose first).
    int Start(Seen& seen, const QString& chooseLanguage, const QString& pressButton)
    {
        // The timer also fires in the nested event loop of a modal dialog, which is what allows a
        // dialog to be answered while Startup::Run is still waiting for it.
        QTimer driver;
        driver.setInterval(10);
        // A dialog can still be visible at the next tick, 10 ms later. Remembering it keeps its
        // texts from being recorded twice and its button from being clicked again.
        QSet<QWidget*> answered;
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<WDialog*>(top);
                if (dialog && dialog->isVisible() && !answered.contains(dialog)) {
                    answered.insert(dialog);
                    for (auto* label : dialog->findChildren<QLabel*>())
                        seen.dialogTexts << label->text();
                    // A list widget marks the language dialog; the other dialogs are told apart by
                    // their buttons only.
                    auto* list = dialog->findChild<QListWidget*>();
                    if (list) {
                        for (int i = 0; i < list->count(); ++i)
                            seen.languages << list->item(i)->text();
                        seen.preselected = list->currentItem()->text();
                        // The names were added from row 0 upwards, so the position in the string
                        // list is also the row: "Farsi" in Arabic, English, Farsi, Kurdi gives 2.
                        list->setCurrentRow(seen.languages.indexOf(chooseLanguage));
                    }
                    QPushButton* target = nullptr;
                    for (auto* button : dialog->findChildren<QPushButton*>()) {
                        seen.buttons << button->text();
                        // In the language dialog any button will do, so callers can leave the
                        // caption empty. Elsewhere the caption must match exactly, or the dialog
                        // is recorded but stays open.
                        if (button->text() == pressButton || list)
                            target = button;
                    }
                    if (target)
                        target->click();
                    // The click may have closed or opened windows, which makes the list being
                    // walked outdated. The next tick fetches a new one.
                    return;
                }
                // The settings are read while the window is up, before close() lets the program
                // end.
                if (auto* win = qobject_cast<Win*>(top); win && win->isVisible()) {
                    seen.window = true;
                    seen.leftToRight = Config::Get().leftToRight;
                    seen.language = Config::Get().language;
                    seen.styleSheet = qApp->styleSheet();
                    win->close();
                    return;
                }
            }
        });
        driver.start();
        const int code = Startup::Run(*qApp);
        CloseDatabases();
        return code;
    }

    // Needs a database that already has its configs table, so a start must have come before it.
    static void StoreLanguage(const QString& name)
    {
        // The connection is only closed here, not removed, because the local handle still refers
        // to it. CloseDatabases removes it at the end of the next Start.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prep"));
        db.setDatabaseName(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("vt5.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("REPLACE INTO configs (key, val) VALUES ('plang', ?)"));
        query.addBindValue(name.toUtf8());
        QVERIFY(query.exec());
        db.close();
    }

private slots:
    void init() { env = std::make_unique<TestEnv>(); }

    // Only Arabic selects a row of its own. Persian and Kurdish fall back to English although the
    // list offers Farsi and Kurdi, just as French does.
    void preselection_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("row");
        QTest::newRow("English") << int(QLocale::English) << "English";
        QTest::newRow("Arabic") << int(QLocale::Arabic) << "Arabic";
        QTest::newRow("Persian") << int(QLocale::Persian) << "English";
        QTest::newRow("Kurdish") << int(QLocale::Kurdish) << "English";
        QTest::newRow("French") << int(QLocale::French) << "English";
    }

    void preselection()
    {
        QFETCH(int, language);
        QFETCH(QString, row);
        const int index = Startup::PreselectedLanguage(QLocale(QLocale::Language(language)));
        // Compares the name and not the index, so the test does not depend on the order of the
        // languages.
        QCOMPARE(Languages::Names().at(index), row);
    }

    void firstStartAsksForTheLanguage_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("leftToRight");
        QTest::newRow("Farsi") << "Farsi" << false;
        QTest::newRow("Kurdi") << "Kurdi" << false;
        QTest::newRow("English") << "English" << true;
        QTest::newRow("Arabic without a direction entry") << "Arabic" << false;
    }

    void firstStartAsksForTheLanguage()
    {
        QFETCH(QString, choice);
        Seen seen;
        QCOMPARE(Start(seen, choice, QString()), 0);
        QCOMPARE(seen.languages, QStringList({"Arabic", "English", "Farsi", "Kurdi"}));
        QVERIFY(seen.dialogTexts.contains(QStringLiteral("Marendo Language")));
        // A single caption in the whole run also shows that no second dialog with buttons came up.
        QCOMPARE(seen.buttons, QStringList({"Select"}));
        QVERIFY(seen.window);
        QCOMPARE(seen.language, choice);
        QTEST(seen.leftToRight, "leftToRight");
        QCOMPARE(seen.styleSheet, Theme::StyleSheet());

        // The choice is stored: the next start asks nothing.
        Seen again;
        // Empty arguments will do, because no dialog is expected that would need an answer.
        QCOMPARE(Start(again, QString(), QString()), 0);
        QVERIFY(again.dialogTexts.isEmpty());
        QVERIFY(again.window);
        QCOMPARE(again.language, choice);
        QTEST(again.leftToRight, "leftToRight");
    }

    void unknownLanguageShowsKeysRightToLeft()
    {
        QVERIFY(QDir().mkpath(env->DataFolder()));
        // This start creates the database and stores English, a left-to-right language. The false
        // direction checked at the end therefore cannot be left over from it.
        Seen first;
        Start(first, QStringLiteral("English"), QString());
        StoreLanguage(QStringLiteral("Klingon"));
        Seen seen;
        QCOMPARE(Start(seen, QString(), QString()), 0);
        QVERIFY(seen.window);
        QCOMPARE(seen.language, QStringLiteral("Klingon"));
        QCOMPARE(seen.leftToRight, false);
    }

    void unwritableFolderShowsOnlyTheFailureDialog()
    {
        // A plain file stands where the data directory should be. No folder can be created below a
        // file, whatever the user's rights, so this also works for root.
        QFile blocker(QDir(env->Root().path()).filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());

        Seen seen;
        QCOMPARE(Start(seen, QString(), QStringLiteral("Close APP")), 0);
        QCOMPARE(seen.buttons, QStringList({"Close APP"}));
        // The exact count rules out further labels, and with them a second dialog showing text.
        QCOMPARE(seen.dialogTexts.size(), 2);  // the hidden title row and the message
        QVERIFY(seen.dialogTexts.contains(QStringLiteral("<div><div>DbErr.</div></div>")));
        QVERIFY(!seen.window);
    }

    // A newer program's database: the same message, no reset offered, and
    // the file is left for that program.
    void newerDatabaseIsRefusedAndKept()
    {
        QVERIFY(QDir().mkpath(env->DataFolder()));
        const QString path = QDir(env->DataFolder()).filePath(QStringLiteral("vt5.db"));
        QVERIFY(QFile::copy(QStringLiteral(MARENDO_SOURCE_DIR "/tests/data/v1.db"), path));
        // The copy takes over the permissions of the source file, which may be read-only, and the
        // version is changed below.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The block ends the life of the handle before removeDatabase is called for its
            // connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE configs SET val='3' WHERE key='ver'")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole content is kept, so that even a small change made by the refused start would
        // be noticed.
        const QByteArray before = file.readAll();
        file.close();

        Seen seen;
        QCOMPARE(Start(seen, QString(), QStringLiteral("Close APP")), 0);
        QCOMPARE(seen.buttons, QStringList({"Close APP"}));
        QVERIFY(seen.dialogTexts.contains(QStringLiteral("<div><div>DbErr.</div></div>")));
        QVERIFY(!seen.window);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void unreadableDatabaseIsKeptUnlessReset()
    {
        QVERIFY(QDir().mkpath(env->DataFolder()));
        QFile file(QDir(env->DataFolder()).filePath(QStringLiteral("vt5.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The 20 characters repeated 100 times give 2000 bytes, more than the 100-byte header of
        // an SQLite file, so the file is neither empty nor cut short.
        const QByteArray junk = QByteArray("garbage, not SQLite ").repeated(100);
        file.write(junk);
        file.close();

        Seen seen;
        QCOMPARE(Start(seen, QString(), QStringLiteral("Close APP")), 0);
        // The reset button reads in the fallback language, not as its key.
        QCOMPARE(seen.buttons.toSet(), QSet<QString>({"Close APP", "Reset Application"}));
        QVERIFY(!seen.window);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Closing the dialog without choosing the reset must leave each byte as it was.
        QCOMPARE(file.readAll(), junk);
    }
};

// Creates the QApplication that Start reaches through qApp; all starts of this test program share
// it.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
