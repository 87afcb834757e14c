#include "library/CourseFiles.h"

#include "library/CourseContent.h"
#include "net/CourseImages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
void RemoveFile(const QDir& folder, const QString& name, CourseFiles::Outcome& outcome)
{
    const QFileInfo file(folder.filePath(name));
    if (!file.isFile() && !file.isSymLink())
        return;
    if (QFile::remove(file.filePath()))
        ++outcome.removed;
    else
        outcome.failed << file.filePath();
}

// rmdir removes only an empty folder, so a folder with anything of the
// user's left in it stays.
void RemoveIfEmpty(const QString& path)
{
    QDir().rmdir(path);
}
}  // namespace

bool CourseFiles::IsMediaName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{24}L?\\.mave$"));
    return pattern.match(name).hasMatch();
}

QStringList CourseFiles::Pictures(const QJsonObject& info, const QJsonArray& items)
{
    QStringList names = CourseContent::ImageNames(items);
    names.prepend(info.value(QLatin1String("img")).toString());
    QStringList pictures;
    for (const QString& name : qAsConst(names)) {
        if (CourseImages::PlainName(name) && !pictures.contains(name))
            pictures << name;
    }
    return pictures;
}

CourseFiles::Outcome CourseFiles::Delete(const QString& folder, const QStringList& pictures)
{
    Outcome outcome;
    const QDir storage(folder);
    if (folder.isEmpty() || !storage.exists())
        return outcome;
    const QStringList entries = storage.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : entries) {
        if (IsMediaName(name))
            RemoveFile(storage, name, outcome);
    }
    const QDir data(storage.filePath(QStringLiteral("data")));
    for (const QString& name : pictures) {
        if (CourseImages::PlainName(name))
            RemoveFile(data, name, outcome);
    }
    RemoveIfEmpty(data.path());
    RemoveIfEmpty(storage.path());
    return outcome;
}
