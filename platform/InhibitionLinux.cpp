/*
 * Follows the wish set by Want with at most one call under way. Want sends the take call only when
 * nothing is being asked for or held; Answered stores the result and returns it if the wish has
 * changed meanwhile.
 */
#include "platform/InhibitionLinux.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

InhibitionLinux::InhibitionLinux(const QDBusConnection& bus, const QDBusMessage& take,
                                 std::function<void(const QVariant&)> giveBack, QObject* parent)
    : QObject(parent)
    , bus(bus)
    , take(take)
    , giveBack(std::move(giveBack))
{
}

InhibitionLinux::~InhibitionLinux()
{
    if (held.isValid())
        GiveBack();
}

void InhibitionLinux::Want(bool on)
{
    wanted = on;
    if (!on) {
        if (held.isValid())
            GiveBack();
        return;
    }
    // Turning off and on again during a call sends no second one: the pending answer then finds
    // `wanted` true and is kept.
    if (asking || held.isValid() || !bus.isConnected())
        return;
    asking = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(take), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &InhibitionLinux::Answered);
}

void InhibitionLinux::Answered(QDBusPendingCallWatcher* watcher)
{
    asking = false;
    const QDBusMessage reply = watcher->reply();
    watcher->deleteLater();
    // An error means the service is missing or refused: nothing is held.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    held = reply.arguments().constFirst();
    if (!wanted)
        GiveBack();
}

void InhibitionLinux::GiveBack()
{
    giveBack(held);
    // An invalid value means nothing is held, so the same answer is not given back twice.
    held.clear();
}
