/*
 * Sets up a course server and a library row so that window tests can open a real course. Publish
 * puts the items and their media on the server and adds the row, Open then drives the window until
 * loading ends, and Reset returns everything to an empty start. The storage folder and the library
 * row are created together and dropped together. Reset leaves the language as it is.
 */
#include "support/WinFixture.h"

#include "app/Win.h"
#include "app/config/Config.h"
#include "library/JsonRead.h"
#include "library/SCourse.h"
#include "library/WSide.h"
#include "playback/MediaFile.h"
#include "support/TestMedia.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QtTest>

WinFixture::WinFixture()
{
    server = std::make_unique<CourseServer>();
    if (!server->Start())
        qFatal("the course server does not start: %s", qPrintable(server->Error()));
}

WinFixture::~WinFixture()
{
    // The server goes first, before the storage folder and the side fixture's database folder.
    server.reset();
}

const QByteArray& WinFixture::Lid()
{
    static const QByteArray lid = QByteArray::fromHex("3a3b3c3d3e3f404142434445");
    return lid;
}

const QByteArray& WinFixture::Cid()
{
    static const QByteArray cid = QByteArray::fromHex("c1c2c3c4c5c6c7c8c9cacbcc");
    return cid;
}

QJsonObject WinFixture::Media(const QString& file, const QString& title, bool audio)
{
    const MediaItem item = TestMedia::Item(file);
    // The type follows the audio argument, not item.audio, so audio.mave needs audio = true. Time
    // is in milliseconds: 10 seconds become 10000.
    return {{"_id", JsonRead::IdHex(item.id)},
            {"type", audio ? "aud" : "vid"},
            {"name", title},
            {"stat", 1},
            {"time", item.seconds * 1000},
            {"size", QJsonArray{double(item.size[0]), 0}},
            {"cdn", QJsonArray{item.cdn[0], 0}}};
}

QJsonObject WinFixture::Text(const QByteArray& id, const QString& title)
{
    return {{"_id", JsonRead::IdHex(id)}, {"type", "txt"}, {"name", title}, {"stat", 1}, {"text", "<p>" + title + "</p>"}};
}

void WinFixture::Publish(const QJsonArray& items, const QJsonObject& userState)
{
    const QJsonObject info{{"name", "Window Course"}, {"img", "cover.png"}};
    if (!server->AddCourse(Lid(), Cid(), info, items, userState))
        qFatal("the course cannot be put on the server");
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QString type = item.value("type").toString();
        if (type != QLatin1String("vid") && type != QLatin1String("aud"))
            continue;
        const QByteArray id = JsonRead::Id(item.value("_id"));
        // An item's JSON carries no file name, so its file is found again by identifier. Media
        // made from a file outside these four is listed in the course but gets no file on the
        // server.
        for (const QString& file : {QStringLiteral("av.mave"), QStringLiteral("audio.mave"), QStringLiteral("long.mave"),
                                    QStringLiteral("video.mave")}) {
            if (TestMedia::Id(file) == id)
                server->AddMediaFile(Lid(), Cid(), MediaFile::FileName(id, false), TestMedia::Path(file));
        }
    }
    // Storage doubles as the mark that the row exists: a second Publish without a Reset changes
    // the server but keeps the row and folder.
    if (!storage) {
        storage = std::make_unique<QTemporaryDir>();
        SideFixture::AddCourse(Lid(), Cid(), storage->path(), QByteArray(), QByteArray(), 1);
    }
}

void WinFixture::Reset()
{
    SideFixture::CloseDialogs();
    SideFixture::Clear();
    // Clear does not cover this table.
    QSqlQuery(QStringLiteral("DELETE FROM uploads")).exec();
    storage.reset();
    if (!server->Reset())
        qFatal("the course server does not answer");
    // Clear empties only the stored keys; this object lives on, so values a test may have changed
    // are put back by hand.
    Config& config = side.Settings();
    config.rateStep = 5;
    config.gain = 50;
    config.rateNoticeSeen = true;
    config.pauseOnFocus = false;
    config.continuePlayback = true;
}

QString WinFixture::Storage() const
{
    return storage ? storage->path() : QString();
}

bool WinFixture::Open(Win& window)
{
    window.Course(Lid(), Cid());
    QElapsedTimer waited;
    waited.start();
    // The opening has ended when the window stops waiting.
    while (window.cursor().shape() == Qt::WaitCursor || !window.Side()->isEnabled()) {
        if (waited.elapsed() > 30000)
            return false;
        // Runs the event loop, which the opening needs to make progress.
        QTest::qWait(20);
    }
    // The wait can also end with an opening that failed.
    return window.CourseOpen();
}

WContent* WinFixture::Row(Win& window, int index)
{
    return window.Side()->Course()->Row(index);
}

std::optional<int> WinFixture::SavedPosition(const QByteArray& id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT num FROM metas WHERE id = ? AND key = 0"));
    query.addBindValue(id);
    // A failed query counts as no position; a saved 0 is returned as 0.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}
