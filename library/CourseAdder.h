#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSqlError>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// Adds a course to the library from its link: the application server's
// refresh answer confirms the course, the user chooses where its files go,
// and the course row is stored with the answer's content. A course already
// in the library is only opened.
class CourseAdder : public QObject {
    Q_OBJECT

public:
    // window: the parent of the folder chooser.
    CourseAdder(QNetworkAccessManager& network, QWidget* window, QObject* parent = nullptr);

    // Starts adding the course of a pasted or dropped link; ignored while
    // another one is being checked.
    void Add(const QString& link);
    bool Checking() const { return !reply.isNull(); }

    // Where new courses go unless the user chooses otherwise: a "Marendo"
    // folder in the user's videos folder.
    static QString DefaultRoot();
    // The course's own folder in the chosen one: its name made safe for
    // every file system, or the course identifier when nothing is left.
    static QString FolderName(const QString& courseName, const QByteArray& cid);

signals:
    void Busy(bool busy);
    void Open(const QByteArray& lid, const QByteArray& cid);
    // A translated message that says what went wrong.
    void Failed(const QString& message);
    void DbFailed(const QSqlError& error);

private:
    void Answered(const QByteArray& lid, const QByteArray& cid);
    void Store(const QByteArray& lid, const QByteArray& cid, const QByteArray& body);
    QString MakeFolder(const QString& courseName, const QByteArray& cid);
    // An error of the error table, also written to the support log.
    void Fail(int kind, int code);
    void Fail(const QString& message);

    QNetworkAccessManager& network;
    QWidget* window;
    QPointer<QNetworkReply> reply;
};
