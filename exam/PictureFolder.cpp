#include "exam/PictureFolder.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {
// The local path a picture name stands for, or empty for a network name.
// A one-letter scheme is a Windows drive ("C:/..."), not a protocol.
QString LocalPath(const QString& name)
{
    const QUrl url(name);
    const QString scheme = url.scheme();
    if (scheme.isEmpty() || scheme.size() == 1)
        return name;
    if (scheme == QLatin1String("file"))
        return url.toLocalFile();
    return QString();
}

bool Inside(const QString& path, const QString& root)
{
    return path.startsWith(root + QLatin1Char('/'));
}
}  // namespace

PictureFolder::PictureFolder(const QDir& folder) : root(folder.canonicalPath())
{
}

QString PictureFolder::Resolve(const QString& name) const
{
    const QString local = LocalPath(name);
    if (root.isEmpty() || local.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(local));
    if (!Inside(path, root))
        return QString();
    // A link inside the folder must not lead out of it either.
    const QString real = QFileInfo(path).canonicalFilePath();
    return Inside(real, root) ? real : QString();
}

QImage PictureFolder::Load(const QString& name) const
{
    const QString path = Resolve(name);
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaximumPixels)
        return QImage();
    return reader.read();
}
