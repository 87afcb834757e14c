/*
 * Plays other programs on the session bus, both as callers of this process's media player and as
 * owners of desktop services. The Mpris calls find the player's name with MprisName and go through
 * CallAndServe, which keeps events running until the reply comes. FakeScreenSaver compares each
 * sender with SessionCaller to tell the program's calls from others, and OtherProgram puts such
 * objects on a connection of its own.
 */
#include "support/FakeDesktop.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QtTest>

namespace {
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
}

QString SessionCaller()
{
    return QDBusConnection::sessionBus().baseService();
}

QDBusMessage CallAndServe(const QDBusConnection& bus, const QDBusMessage& message)
{
    // The called object may live in this very thread, so a blocking call would wait for an answer
    // that nobody could give. After 20 seconds without one, reply() gives an invalid message.
    QDBusPendingCall call = bus.asyncCall(message);
    QElapsedTimer waited;
    waited.start();
    while (!call.isFinished() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return call.reply();
}

QString MprisName()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QStringList names = bus->registeredServiceNames().value();
    for (const QString& name : names) {
        // Another process may hold a name with the same prefix, so the owner must also be this
        // process's session connection.
        if (name.startsWith(QStringLiteral("org.mpris.MediaPlayer2.marendo")) && bus->serviceOwner(name).value() == SessionCaller())
            return name;
    }
    return QString();
}

QDBusMessage MprisInvoke(const QDBusConnection& client, const QString& interface, const QString& method)
{
    return CallAndServe(client, QDBusMessage::createMethodCall(MprisName(), mprisPath, interface, method));
}

QVariant MprisGet(const QDBusConnection& client, const QString& interface, const QString& property)
{
    QDBusMessage get = QDBusMessage::createMethodCall(MprisName(), mprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << property;
    const QDBusMessage reply = CallAndServe(client, get);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QVariant();
    // Get answers with the value wrapped in a D-Bus variant. A dictionary inside it arrives still
    // marshalled, as a QDBusArgument, and is read out as a map below.
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value);
    return value;
}

uint FakeScreenSaver::Inhibit(const QString& application, const QString& reason)
{
    // Calls from other senders, or with another name or no reason, get a cookie but are not
    // counted as held.
    if (message().service() == SessionCaller() && application == QStringLiteral("Marendo") && !reason.isEmpty()) {
        ++inhibits;
        held.insert(next);
    }
    // The number moves on for every caller, so cookies never coincide: the first is 100, the next
    // 101, whoever asked.
    return next++;
}

void FakeScreenSaver::UnInhibit(uint cookie)
{
    if (message().service() == SessionCaller()) {
        ++unInhibits;
        QVERIFY2(held.remove(cookie), "released a cookie it did not hold");
    }
}

OtherProgram::OtherProgram(const QString& name)
    : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
{
}

OtherProgram::~OtherProgram()
{
    for (const QString& name : names)
        bus.unregisterService(name);
    for (const QString& path : paths)
        bus.unregisterObject(path);
}

bool OtherProgram::Offer(const QString& name, const QString& path, QObject* object)
{
    // The object goes up before the name, so a program that sees the name appear finds the object
    // already there. If the name is refused, the path is already noted and the destructor takes it
    // down.
    if (object) {
        if (!bus.registerObject(path, object, QDBusConnection::ExportAllSlots))
            return false;
        paths << path;
    }
    if (!bus.registerService(name))
        return false;
    names << name;
    return true;
}
