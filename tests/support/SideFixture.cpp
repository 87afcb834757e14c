/*
 * Gives widget tests a database, a configuration, fonts, a style sheet and switchable
 * translations, plus helpers for course rows and dialogs. The env member is built before the
 * constructor body runs, so the data folder is already a temporary one when the database opens.
 * The row helpers use Qt's default database connection and so need a fixture built first. Setup
 * that fails ends the process through qFatal.
 */
#include "support/SideFixture.h"

#include "app/config/Config.h"
#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "store/Database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTranslator>
#include <QVariant>

SideFixture::SideFixture()
{
    if (!OpenDatabase())
        qFatal("the test database cannot be opened");
    config = std::make_unique<Config>();
    config->leftToRight = true;
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/fn.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/fb.ttf"));
    qApp->setStyleSheet(Theme::StyleSheet());
}

SideFixture::~SideFixture()
{
    // Runs while config is still alive, since SetLanguage writes to it.
    SetLanguage(QString());
}

void SideFixture::SetLanguage(const QString& language)
{
    // The application holds only a pointer to the translator, so it is taken out before the object
    // is destroyed.
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    config->language = language;
    config->leftToRight = true;
    if (language.isEmpty())
        return;
    translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/qm/") + language))
        qFatal("no catalogue for %s", qPrintable(language));
    QCoreApplication::installTranslator(translator.get());
    // The catalogue states its own direction. Without an entry translate() hands back the source
    // text "direction", which is not "ltr", so the flag turns false.
    config->leftToRight = QCoreApplication::translate("QObject", "direction") == QLatin1String("ltr");
}

QJsonObject SideFixture::Course()
{
    QFile file(QStringLiteral(MARENDO_SOURCE_DIR "/tests/data/side_course.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the fixture course is missing");
    // Text that does not parse as JSON gives an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

void SideFixture::AddCourse(const QByteArray& lid, const QByteArray& cid, const QString& path, const QByteArray& info,
                            const QByteArray& data, qint64 last)
{
    QSqlQuery insert;
    insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, path, info, data, last) VALUES (?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(lid);
    insert.addBindValue(cid);
    insert.addBindValue(path);
    // Bound as text, while data below is bound as bytes, so info has to arrive as UTF-8.
    insert.addBindValue(QString::fromUtf8(info));
    insert.addBindValue(data);
    insert.addBindValue(last);
    if (!insert.exec())
        qFatal("cannot add a course");
}

void SideFixture::AddCourse(const QByteArray& lid, const QByteArray& cid, const QString& path, const QJsonObject& info,
                            qint64 last)
{
    AddCourse(lid, cid, path, QJsonDocument(info).toJson(QJsonDocument::Compact), QByteArray(), last);
}

void SideFixture::Clear()
{
    for (const char* table : {"courses", "downloads", "metas", "progress"})
        QSqlQuery(QStringLiteral("DELETE FROM ") + QLatin1String(table)).exec();
    // The 'ver' row stays, so configs is not empty afterwards.
    QSqlQuery(QStringLiteral("DELETE FROM configs WHERE key <> 'ver'")).exec();
}

int SideFixture::Count(const QString& table)
{
    // Constructing the query with its text already runs it. A failed one has no row and gives -1,
    // distinct from the 0 of an empty table.
    QSqlQuery count(QStringLiteral("SELECT count(*) FROM ") + table);
    return count.next() ? count.value(0).toInt() : -1;
}

QList<WDialog*> SideFixture::Dialogs()
{
    QList<WDialog*> open;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<WDialog*>(widget);
        // allWidgets() lists hidden widgets too, so a closed dialog still waiting for its deletion
        // is left out here.
        if (dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

QString SideFixture::Message(WDialog* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->objectName() != QLatin1String("head") && !label->text().isEmpty())
            return label->text();
    }
    return QString();
}

// Compares the exact text, so the name must be in the language on show. True means the button was
// found: click() does nothing on a disabled one.
bool SideFixture::Press(WDialog* dialog, const QString& button)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == button) {
            candidate->click();
            return true;
        }
    }
    return false;
}

void SideFixture::Type(QWidget* widget, const QString& text)
{
    // The character travels as the event's text; the key code stays unknown.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void SideFixture::CloseDialogs()
{
    for (WDialog* dialog : Dialogs()) {
        dialog->close();
        dialog->deleteLater();
    }
}
