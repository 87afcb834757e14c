#pragma once

#include "support/TestEnv.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlError>
#include <QString>
#include <memory>

// Signal spies on the side area's database failures.
Q_DECLARE_METATYPE(QSqlError)

class Config;
class QTranslator;
class QWidget;
class WDialog;

// What the side area's tests share: a fresh database in the test's own data
// folder, the configuration record, the application style and fonts, the
// fixture course (tests/data/side_course.json), course rows, and a way to
// answer the themed dialogs that the screens open.
class SideFixture {
public:
    // Opens the database and creates the configuration; call once per process.
    SideFixture();
    ~SideFixture();

    Config& Settings() { return *config; }
    const TestEnv& Env() const { return env; }

    // Installs the catalogue of a language (English, Farsi, ...) and sets the
    // configuration's direction flag from it; an empty name removes it.
    void SetLanguage(const QString& language);

    // {"info": {...}, "data": [...], "user": {...}}
    static QJsonObject Course();
    static void AddCourse(const QByteArray& lid, const QByteArray& cid, const QString& path, const QByteArray& info,
                          const QByteArray& data, qint64 last);
    static void AddCourse(const QByteArray& lid, const QByteArray& cid, const QString& path, const QJsonObject& info,
                          qint64 last);
    // Empties courses, downloads, metas, progress and every configuration key.
    static void Clear();
    static int Count(const QString& table);

    // The themed dialogs that are open now, oldest first.
    static QList<WDialog*> Dialogs();
    // The text of a dialog's message, or empty.
    static QString Message(WDialog* dialog);
    // Presses the dialog's button with this text; false when it has none.
    static bool Press(WDialog* dialog, const QString& button);
    // Closes every open dialog without pressing anything.
    static void CloseDialogs();
    // Types text into a widget one character at a time, as a keyboard does,
    // whatever its script (QTest::keyClicks types Latin-1 only).
    static void Type(QWidget* widget, const QString& text);

private:
    TestEnv env;
    std::unique_ptr<Config> config;
    std::unique_ptr<QTranslator> translator;
};
