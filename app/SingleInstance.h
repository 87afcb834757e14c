#pragma once

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// Keeps one running program per data folder: two programs on the same
// database and course folders would append to the same media files at once.
// The first start holds a lock file in the folder and listens on a local
// socket named after the folder; a later start hands its arguments over that
// socket to the running program and ends. The lock of a killed program is
// recognised as stale, so it never blocks the next start.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,   // this program owns the folder
        Handed,  // the running program took the arguments; this one ends
        Silent,  // another program holds the folder but took nothing
    };

    explicit SingleInstance(const QString& folder);
    ~SingleInstance() override;

    // Becomes the folder's program, or hands the arguments to the one that is.
    // Waits while a program holding the folder is ending (a restart).
    Role Start(const QStringList& arguments);

    // Where the arguments of later starts go. Those that arrived before there
    // was a receiver reach it at once; an empty receiver keeps them waiting.
    void SetReceiver(std::function<void(const QStringList&)> receiver);

    // The local socket of the program that owns folder.
    static QString ServerName(const QString& folder);

private:
    enum class Handing { Taken, NoAnswer, NobodyListening };

    void Listen();
    Handing Hand(const QStringList& arguments, int waitMs) const;
    void Accept();
    void Read(QLocalSocket* socket);
    void Deliver(const QStringList& arguments);

    const QString folder;
    QLockFile lock;
    QLocalServer* server = nullptr;
    std::function<void(const QStringList&)> receiver;
    QList<QStringList> waiting;
};
