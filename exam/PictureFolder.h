#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// The one folder a text item's pictures may come from: the course's picture
// folder. A picture named by a URL with a network scheme, by a path that
// climbs out of the folder (also through a link) or by a path elsewhere on the
// disk is refused, so a course text can neither fetch from the network nor
// show the user's other files.
class PictureFolder {
public:
    // Largest picture decoded, in pixels: bigger ones are refused rather than
    // allocated.
    static constexpr qint64 MaximumPixels = 64LL * 1024 * 1024;

    PictureFolder() = default;
    explicit PictureFolder(const QDir& folder);

    // The file inside the folder that a picture name of a text points at
    // (a path, relative to the folder or not, or a "file:" URL), or empty when
    // it points anywhere else or no folder is set.
    QString Resolve(const QString& name) const;
    // The picture, or a null image when it is refused, missing, too large or
    // not a picture.
    QImage Load(const QString& name) const;

private:
    QString root;  // canonical path of the folder; empty when none is set
};
