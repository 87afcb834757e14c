#pragma once

#include <QByteArray>
#include <QJsonObject>

// The latest user state object of each library entry ("exams", "confs"), kept
// between runs so that a course opened without the server still knows which
// exams were passed. Stored in the metas row of the entry's identifier with
// key MetaKeys::UserState.
class UserStates {
public:
    static QJsonObject Load(const QByteArray& lid);
    static void Store(const QByteArray& lid, const QJsonObject& state);
};
