/*
 * Converts JSON values by type and falls back to a default instead of reporting an error, so a
 * caller cannot tell a missing value from a real 0 or an empty text.
 */
#include "library/JsonRead.h"

#include <cmath>
#include <limits>

namespace {
constexpr int IdDigits = 24;

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool IsId(const QString& text)
{
    if (text.size() != IdDigits)
        return false;
    for (const QChar c : text) {
        if (!IsHexDigit(c))
            return false;
    }
    return true;
}
}  // namespace

int JsonRead::Int(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range is checked before the cast, because casting a double that int cannot hold is
    // undefined. 3000000000 and 1.5 both give 0.
    const bool inRange = number >= std::numeric_limits<int>::min()
                      && number <= std::numeric_limits<int>::max();
    return inRange && std::trunc(number) == number ? static_cast<int>(number) : 0;
}

qint64 JsonRead::Int64(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    // Above this, neighbouring integers share one double: 2^53 + 1 would already read as 2^53.
    constexpr double exactLimit = 9007199254740992.0;  // 2^53
    const double number = value.toDouble();
    const bool inRange = number >= -exactLimit && number <= exactLimit;
    return inRange && std::trunc(number) == number ? static_cast<qint64>(number) : 0;
}

QString JsonRead::String(const QJsonValue& value)
{
    return value.toString();
}

QJsonArray JsonRead::Array(const QJsonValue& value)
{
    return value.toArray();
}

QJsonObject JsonRead::Object(const QJsonValue& value)
{
    return value.toObject();
}

QByteArray JsonRead::Id(const QJsonValue& value)
{
    const QString text = String(value);
    // fromHex skips characters that are not hexadecimal, so without the check a malformed text
    // could still yield bytes.
    return IsId(text) ? QByteArray::fromHex(text.toLatin1()) : QByteArray();
}

QString JsonRead::IdHex(const QByteArray& id)
{
    return QString::fromLatin1(id.toHex());
}
