#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariant>
#include <functional>

class QDBusPendingCallWatcher;

// One inhibition (of the screen saver, of idle sleep) held through a D-Bus
// service that may be absent. The call is never waited for: an answer that
// comes after the inhibition stopped being wanted is given back at once, and a
// missing service simply leaves nothing held.
class InhibitionLinux : public QObject {
    Q_OBJECT

public:
    // `take` is the call that takes the inhibition; `giveBack` returns what its
    // answer held (the answer itself is dropped right after).
    InhibitionLinux(const QDBusConnection& bus, const QDBusMessage& take,
                    std::function<void(const QVariant& held)> giveBack, QObject* parent);
    ~InhibitionLinux() override;

    void Want(bool on);

private:
    void Answered(QDBusPendingCallWatcher* watcher);
    void GiveBack();

    QDBusConnection bus;
    QDBusMessage take;
    std::function<void(const QVariant&)> giveBack;
    bool wanted = false;
    bool asking = false;
    QVariant held;  // the service's answer while the inhibition is held
};
