#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <QStringList>

// Stand-ins for the desktop's services on the tests' private session bus.

// Who the program's own calls come from: its session connection.
QString SessionCaller();

// Another program's call, answered while this thread keeps serving the
// program's own objects.
QDBusMessage CallAndServe(const QDBusConnection& bus, const QDBusMessage& message);
// The media-player name (MPRIS) this process offers, or empty.
QString MprisName();
// A method call on, or a property of, this process's media player, made by
// another program's connection.
QDBusMessage MprisInvoke(const QDBusConnection& client, const QString& interface, const QString& method);
QVariant MprisGet(const QDBusConnection& client, const QString& interface, const QString& property);

// A screen saver service as desktops offer it, counting who inhibits it.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QSet<uint> held;      // cookies the program holds
    int inhibits = 0;     // Inhibit calls from the program
    int unInhibits = 0;   // UnInhibit calls from the program

public slots:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);

private:
    uint next = 100;
};

// Services another program offers on the bus, gone when it goes.
class OtherProgram {
public:
    explicit OtherProgram(const QString& name);
    ~OtherProgram();

    bool Offer(const QString& name, const QString& path = QString(), QObject* object = nullptr);

    QDBusConnection bus;

private:
    QStringList names, paths;
};
