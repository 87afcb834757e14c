#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <utility>

namespace {
// How long a start waits for the folder while its program is ending (a
// restart) or has only just begun and does not listen yet.
constexpr int HandingMs = 30000;
constexpr int RetryMs = 100;
constexpr int ConnectMs = 2000;
const char Taken = '1';

QByteArray Message(const QStringList& arguments)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << arguments;
    return message;
}
}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : folder(folder), lock(QDir(folder).filePath(QStringLiteral("vt5.lock")))
{
    // Only a holder that no longer runs makes the lock stale, never its age:
    // the program may run for weeks.
    lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
    const QString name = QStringLiteral("marendo-")
        + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
#ifdef Q_OS_UNIX
    // The user's own runtime folder: no other user can take the name first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name);
#endif
    return name;
}

SingleInstance::Role SingleInstance::Start(const QStringList& arguments)
{
    QDir().mkpath(folder);
    const QDeadlineTimer deadline(HandingMs);
    for (;;) {
        if (lock.tryLock(0)) {
            Listen();
            return Role::First;
        }
        // A folder that cannot hold the lock cannot hold the database either;
        // opening that tells the user.
        if (lock.error() != QLockFile::LockFailedError)
            return Role::First;
        switch (Hand(arguments, int(deadline.remainingTime()))) {
        case Handing::Taken:
            return Role::Handed;
        case Handing::NoAnswer:
            // The arguments went over; sending them again could repeat them.
            return Role::Silent;
        case Handing::NobodyListening:
            break;
        }
        if (deadline.hasExpired())
            return Role::Silent;
        QThread::msleep(RetryMs);
    }
}

SingleInstance::Handing SingleInstance::Hand(const QStringList& arguments, int waitMs) const
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder));
    if (!socket.waitForConnected(ConnectMs))
        return Handing::NobodyListening;
    socket.write(Message(arguments));
    socket.flush();
    // The running program answers once it has read everything. A program
    // that is ending closes the connection instead.
    const QDeadlineTimer answer(waitMs);
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(int(answer.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState ? Handing::NoAnswer : Handing::NobodyListening;
    }
    return socket.read(1).at(0) == Taken ? Handing::Taken : Handing::NobodyListening;
}

void SingleInstance::Listen()
{
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ServerName(folder);
    // The lock is ours, so a socket left under the name is a killed program's.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        qWarning("Marendo: no local socket %s: %s", qPrintable(name), qPrintable(server->errorString()));
        return;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    // Once the program is ending, a new start waits for the lock instead of
    // handing its arguments to a program that will not handle them.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, server, &QLocalServer::close);
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    }
}

void SingleInstance::Read(QLocalSocket* socket)
{
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_5_15);
    in.startTransaction();
    QStringList arguments;
    in >> arguments;
    if (in.status() == QDataStream::ReadCorruptData) {
        socket->abort();
        return;
    }
    if (!in.commitTransaction())
        return;  // the rest is on its way
    socket->write(&Taken, 1);
    socket->disconnectFromServer();
    // Handled from the event loop: a link may open dialogs of its own.
    QMetaObject::invokeMethod(this, [this, arguments] { Deliver(arguments); }, Qt::QueuedConnection);
}

void SingleInstance::Deliver(const QStringList& arguments)
{
    if (receiver)
        receiver(arguments);
    else
        waiting << arguments;
}

void SingleInstance::SetReceiver(std::function<void(const QStringList&)> handler)
{
    receiver = std::move(handler);
    if (!receiver)
        return;
    for (const QStringList& arguments : std::exchange(waiting, {}))
        receiver(arguments);
}
