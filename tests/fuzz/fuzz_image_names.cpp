// Picture names from course documents and text bodies: a name the course
// pictures accept stays a file of the picture folder and is asked for by
// exactly that name; a name a text points at resolves inside the folder or
// to nothing.
#include "FuzzSupport.h"
#include "exam/PictureFolder.h"
#include "net/CourseImages.h"
#include "net/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {
struct Folders {
    QDir data;
    PictureFolder pictures;
    QString root;
};

// A course's picture folder with a picture, a subfolder and a link that
// leads out of it.
const Folders& Course()
{
    static const Folders folders = [] {
        const QDir scratch(Fuzz::Scratch().path());
        scratch.mkpath(QStringLiteral("course/data/sub"));
        const QDir data(scratch.filePath(QStringLiteral("course/data")));
        QFile picture(data.filePath(QStringLiteral("a.png")));
        picture.open(QIODevice::WriteOnly);
        QFile::link(QStringLiteral("/"), data.filePath(QStringLiteral("out")));
        QFile::link(data.filePath(QStringLiteral("a.png")), data.filePath(QStringLiteral("sub/inner.png")));
        return Folders{data, PictureFolder(data), data.canonicalPath()};
    }();
    return folders;
}

void CheckPlainName(const QString& name)
{
    if (!CourseImages::PlainName(name))
        return;
    const Folders& course = Course();
    // The file is written straight into the picture folder.
    const QFileInfo file(course.data.filePath(name));
    FUZZ_CHECK(QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(course.data.absolutePath()));
    // The request asks for this very name, under the picture path, with the
    // address's own query.
    const QUrl url(ServerAddress::Image(name));
    const QUrl requests(ServerAddress::Requests());
    FUZZ_CHECK(url.isValid());
    FUZZ_CHECK(url.host() == requests.host());
    // As the server reads the path: its bytes percent-decoded, then UTF-8.
    const QString path = QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    FUZZ_CHECK(path == QStringLiteral("/img/") + name);
    FUZZ_CHECK(url.query() == requests.query());
    FUZZ_CHECK(!url.hasFragment());
}

void CheckTextPicture(const QString& name)
{
    const Folders& course = Course();
    const QString resolved = course.pictures.Resolve(name);
    if (resolved.isEmpty())
        return;
    FUZZ_CHECK(resolved.startsWith(course.root + QLatin1Char('/')));
    FUZZ_CHECK(QFileInfo(resolved).canonicalFilePath() == resolved);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Application();
    Course();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QString::fromUtf8(Fuzz::Bytes(data, size));
    CheckPlainName(name);
    CheckTextPicture(name);
    return 0;
}
