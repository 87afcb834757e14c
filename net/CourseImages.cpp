#include "net/CourseImages.h"

#include "library/CourseContent.h"
#include "net/ServerAddress.h"

#include <QFile>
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
        && name != QLatin1String(".") && name != QLatin1String("..");
}

void CourseImages::Image(const QString& name, std::function<void()> done)
{
    if (!PlainName(name) || QFile::exists(folder.filePath(name))) {
        if (done)
            done();
        return;
    }
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(ServerAddress::Image(name))));
    const QString path = folder.filePath(name);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, path, done] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            // Written whole or not at all, so a broken transfer never leaves half a picture.
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(reply->readAll());
                file.commit();
            }
        }
        if (done)
            done();
    });
}

void CourseImages::Images(const QJsonArray& items)
{
    for (const QString& name : CourseContent::ImageNames(items))
        Image(name, nullptr);
}
