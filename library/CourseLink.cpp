/*
 * Reads the two course identifiers out of a link in the program's own scheme or an https address.
 * Parse trims the text and picks the form by its prefix, and both forms end in IdsOf once their
 * pattern has matched.
 */
#include "library/CourseLink.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

namespace {
CourseLink::Ids IdsOf(const QRegularExpressionMatch& match)
{
    // fromHex skips characters that are no hexadecimal digits instead of failing, so the 12 bytes
    // rest on the pattern having matched 24 digits.
    return {QByteArray::fromHex(match.captured(1).toLatin1()), QByteArray::fromHex(match.captured(2).toLatin1())};
}

// The form a web page hands to the program through the desktop's scheme
// handler: it names no host, so it is read as it stands.
std::optional<CourseLink::Ids> FromScheme(const QString& link)
{
    static const QRegularExpression form(
        QStringLiteral("^marendo://([0-9a-f]{24})/([0-9a-f]{24})/?(?:[?#][^\\s]*)?$"));
    const QRegularExpressionMatch match = form.match(link);
    if (!match.hasMatch())
        return std::nullopt;
    return IdsOf(match);
}
}  // namespace

std::optional<CourseLink::Ids> CourseLink::Parse(const QString& text, const QString& host)
{
    const QString link = text.trimmed();
    if (link.startsWith(QLatin1String("marendo:")))
        return FromScheme(link);
    const QUrl url(link, QUrl::StrictMode);
    // QUrl gives the host in lower case, so the expected one is lowered too. Port -1 means the
    // link names none.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host() != host.toLower()
        || !url.userInfo().isEmpty() || (url.port() != -1 && url.port() != 443))
        return std::nullopt;
    static const QRegularExpression path(QStringLiteral("^/([0-9a-f]{24})/([0-9a-f]{24})/?$"));
    // path() leaves out query and fragment, so these need no place in the pattern.
    const QRegularExpressionMatch match = path.match(url.path(QUrl::FullyEncoded));
    if (!match.hasMatch())
        return std::nullopt;
    return IdsOf(match);
}

QString CourseLink::Dropped(const QMimeData* data)
{
    if (data->hasUrls() && !data->urls().isEmpty())
        return data->urls().first().toString();
    return data->hasText() ? data->text() : QString();
}
