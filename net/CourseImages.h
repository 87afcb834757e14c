#pragma once

#include <QDir>
#include <QJsonArray>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// Fetches the pictures a course names into its "data" folder, each once, and
// records each picture it wrote as the program's own (PictureStore).
class CourseImages {
public:
    CourseImages(QNetworkAccessManager& network, const QDir& dataFolder);

    // Makes sure one picture is present, then calls done (also when it failed).
    // Names that are not plain file names are never fetched.
    void Image(const QString& name, std::function<void()> done);
    // Fetches every picture an item array names, depth first; arrived is
    // called each time the fetch of a picture that was missing has ended.
    void Images(const QJsonArray& items, std::function<void()> arrived = nullptr);

    // A file name of its own: no folder part, no drive or resource prefix
    // (":" is no file name character on Windows and makes Qt read a
    // resource), not "." or "..".
    static bool PlainName(const QString& name);

    // The longest picture kept; a longer reply is dropped as it arrives.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

private:
    static bool Keep(QNetworkReply& reply, QSaveFile& file);

    QNetworkAccessManager& network;
    QDir folder;
};
