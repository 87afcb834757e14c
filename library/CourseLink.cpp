#include "library/CourseLink.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

std::optional<CourseLink::Ids> CourseLink::Parse(const QString& text, const QString& host)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host() != host.toLower()
        || !url.userInfo().isEmpty() || (url.port() != -1 && url.port() != 443))
        return std::nullopt;
    static const QRegularExpression path(QStringLiteral("^/([0-9a-f]{24})/([0-9a-f]{24})/?$"));
    const QRegularExpressionMatch match = path.match(url.path(QUrl::FullyEncoded));
    if (!match.hasMatch())
        return std::nullopt;
    return Ids{QByteArray::fromHex(match.captured(1).toLatin1()), QByteArray::fromHex(match.captured(2).toLatin1())};
}

QString CourseLink::Dropped(const QMimeData* data)
{
    if (data->hasUrls() && !data->urls().isEmpty())
        return data->urls().first().toString();
    return data->hasText() ? data->text() : QString();
}
