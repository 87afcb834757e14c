#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QMimeData;

// A course link as the support page shows it:
// "https://<application server host>/<lid>/<cid>", each identifier 24
// lower-case hexadecimal digits. A trailing slash, a query or a fragment and
// white space around the link are allowed.
class CourseLink {
public:
    struct Ids {
        QByteArray lid;  // 12 bytes
        QByteArray cid;  // 12 bytes
    };

    // The identifiers of a link to a course on host, or of the same link in
    // the program's own scheme, "marendo://<lid>/<cid>" (what a web page
    // hands over); none when the text is no such link.
    static std::optional<Ids> Parse(const QString& text, const QString& host);
    // The text of something dropped on the window: its first link, or its
    // plain text.
    static QString Dropped(const QMimeData* data);
};
