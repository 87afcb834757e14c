#include "net/CourseImages.h"

#include "library/CourseContent.h"
#include "net/RequestLog.h"
#include "net/ServerAddress.h"
#include "store/PictureStore.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

CourseImages::CourseImages(QNetworkAccessManager& network, const QDir& dataFolder)
    : network(network)
    , folder(dataFolder)
{
}

bool CourseImages::PlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

void CourseImages::Image(const QString& name, std::function<void()> done)
{
    if (!PlainName(name) || QFile::exists(folder.filePath(name))) {
        if (done)
            done();
        return;
    }
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(ServerAddress::Image(name))));
    // Written as it arrives, and whole or not at all, so that neither a long
    // reply fills the memory nor a broken transfer leaves half a picture.
    auto* file = new QSaveFile(folder.filePath(name), reply);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file] { Keep(*reply, *file); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, file, done] {
        reply->deleteLater();
        // Only a picture with a record is ever deleted with the course's
        // files; one whose record failed stays, as the user's would.
        if (reply->error() == QNetworkReply::NoError && Keep(*reply, *file) && file->commit())
            PictureStore::Record(QFileInfo(file->fileName()).canonicalFilePath());
        if (done)
            done();
    });
}

// Appends what arrived to the picture's file; false (and the reply aborted)
// once the reply is longer than a picture may be or cannot be written.
bool CourseImages::Keep(QNetworkReply& reply, QSaveFile& file)
{
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly)) {
        RequestLog::Abandon(reply);
        return false;
    }
    const QByteArray block = reply.read(MaxBytes + 1 - file.pos());
    if (file.pos() + block.size() > MaxBytes || file.write(block) != block.size()) {
        file.cancelWriting();
        RequestLog::Abandon(reply);
        return false;
    }
    return true;
}

void CourseImages::Images(const QJsonArray& items, std::function<void()> arrived)
{
    for (const QString& name : CourseContent::ImageNames(items)) {
        // Only a picture that was not there before arrives.
        if (!arrived || QFile::exists(folder.filePath(name)))
            Image(name, nullptr);
        else
            Image(name, arrived);
    }
}
