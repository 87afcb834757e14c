#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Reads values of the course documents. Nothing is validated: a missing value
// or one of another type than expected reads as that type's default.
class JsonRead {
public:
    // A number with an exact 32-bit integer value; anything else is 0.
    static int Int(const QJsonValue& value);
    // A number with an exact integer value that a double holds without loss
    // (up to 2^53); anything else is 0. Media sizes can pass 2 GiB.
    static qint64 Int64(const QJsonValue& value);
    static QString String(const QJsonValue& value);
    static QJsonArray Array(const QJsonValue& value);
    static QJsonObject Object(const QJsonValue& value);
    // Length of an identifier in bytes.
    static constexpr int IdBytes = 12;

    // The 12 bytes of a string of exactly 24 hexadecimal digits; otherwise empty.
    static QByteArray Id(const QJsonValue& value);
    // The 24 lowercase hexadecimal digits of an identifier.
    static QString IdHex(const QByteArray& id);
};
