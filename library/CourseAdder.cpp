/*
 * Turns a course link into a stored library course, in steps split by a network wait. Add parses
 * the link and opens a course already stored; otherwise it sends a request, and Answered runs when
 * the reply finishes, sorts out failures and hands the body to Store. Store gets a folder from
 * MakeFolder before it inserts the row. The reply pointer marks a check in progress, and once
 * Busy(true) is out, the paths through Answered each end it with one Busy(false).
 */
#include "library/CourseAdder.h"

#include "errors/ErrorKinds.h"
#include "errors/SupportLog.h"
#include "library/CourseLink.h"
#include "library/FolderChoice.h"
#include "net/BuildSettings.h"
#include "net/CourseRefresh.h"
#include "store/CourseStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// Shares its argument with HTTP failures, which pass their status of 300 or more, so the two
// cannot collide.
constexpr int NetworkKind = 3;
constexpr int MaxFolderName = 80;
}  // namespace

CourseAdder::CourseAdder(QNetworkAccessManager& network, QWidget* window, QObject* parent)
    : QObject(parent), network(network), window(window)
{
}

QString CourseAdder::DefaultRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)).filePath(QStringLiteral("Marendo"));
}

QString CourseAdder::FolderName(const QString& courseName, const QByteArray& cid)
{
    // Characters no Windows or Unix folder name may hold, and control characters.
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1f]"));
    QString name = courseName;
    name.replace(unsafe, QStringLiteral(" "));
    // The cut may leave a space at the end, so the trimming loop has to come after it. "Algebra:
    // Part 1/2..." becomes "Algebra Part 1 2".
    name = name.simplified().left(MaxFolderName);
    // Windows drops trailing dots and spaces; a name of dots means another folder.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QString::fromLatin1(cid.toHex()) : name;
}

void CourseAdder::Add(const QString& link)
{
    // There is room for one reply: a second request would overwrite the pointer, and the first to
    // finish would be taken for the other.
    if (Checking())
        return;
    const std::optional<CourseLink::Ids> ids = CourseLink::Parse(link, BuildSettings::ServerHost());
    if (!ids) {
        emit Failed(tr("Course Link."));
        return;
    }
    QSqlError error;
    if (CourseStore::Find(ids->lid, ids->cid, &error)) {
        emit Open(ids->lid, ids->cid);
        return;
    }
    // Find comes back empty for an unknown course and for a failed query alike; the error tells
    // them apart.
    if (error.type() != QSqlError::NoError) {
        emit DbFailed(error);
        return;
    }
    emit Busy(true);
    reply = CourseRefresh::Send(network, ids->lid, ids->cid, 0);
    connect(reply, &QNetworkReply::finished, this, [this, lid = ids->lid, cid = ids->cid] { Answered(lid, cid); });
}

void CourseAdder::Answered(const QByteArray& lid, const QByteArray& cid)
{
    QNetworkReply* answer = reply;
    // Cleared before any signal goes out, so a slot that reacts to Failed or Open can already
    // start the next link.
    reply.clear();
    // The reply is still emitting finished, so it must not be deleted on the spot.
    answer->deleteLater();
    const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the network error because Qt reports an error for a 404 too, and the status
    // says more. Without any response the status reads as 0 and the next test decides.
    if (status >= 300) {
        Fail(status, 0);
        return;
    }
    if (answer->error() != QNetworkReply::NoError) {
        Fail(NetworkKind, answer->error());
        return;
    }
    Store(lid, cid, answer->readAll());
}

void CourseAdder::Store(const QByteArray& lid, const QByteArray& cid, const QByteArray& body)
{
    const QJsonObject course = QJsonDocument::fromJson(body).object().value(QLatin1String("crs")).toObject();
    const QString name = course.value(QLatin1String("info")).toObject().value(QLatin1String("name")).toString();
    const QString folder = MakeFolder(name, cid);
    // MakeFolder has already ended the busy state.
    if (folder.isEmpty())
        return;
    const QSqlError error = CourseStore::Insert(lid, cid, folder, QDateTime::currentMSecsSinceEpoch());
    emit Busy(false);
    if (error.type() != QSqlError::NoError) {
        emit DbFailed(error);
        return;
    }
    CourseDocuments documents;
    CourseRefresh::Read(body, lid, cid, documents);
    emit Open(lid, cid);
}

// The folder the user chose for the course (or the one the environment
// sets), created; empty when the user cancelled or it cannot be used (the
// user has been told).
QString CourseAdder::MakeFolder(const QString& courseName, const QByteArray& cid)
{
    QString chosen = BuildSettings::CourseFolder();
    if (chosen.isEmpty()) {
        const QString root = DefaultRoot();
        // Made before asking so that the chooser can start in it; it stays even when the user
        // picks another place.
        QDir().mkpath(root);
        chosen = FolderChoice::Ask(window, tr("Choose Storage Location"), root);
    }
    if (chosen.isEmpty()) {
        emit Busy(false);
        return QString();
    }
    const QString folder = QDir(chosen).filePath(FolderName(courseName, cid));
    // The log names the place the learner chose, not the course's own folder,
    // whose name tells what the learner studies.
    const QString place = SupportLog::Scrub(QDir::toNativeSeparators(chosen));
    // This also succeeds for a folder that exists, so two courses of the same name chosen into one
    // place share it.
    if (!QDir().mkpath(folder)) {
        SupportLog::Write(QStringLiteral("error shown: a course folder cannot be made in ") + place);
        Fail(tr("Folder Create %1.").arg(QDir::toNativeSeparators(folder).toHtmlEscaped()));
        return QString();
    }
    if (!QFileInfo(folder).isWritable()) {
        SupportLog::Write(QStringLiteral("error shown: a course folder is read-only in ") + place);
        Fail(tr("Folder Read Only %1.").arg(QDir::toNativeSeparators(folder).toHtmlEscaped()));
        return QString();
    }
    return folder;
}

void CourseAdder::Fail(int kind, int code)
{
    SupportLog::Error(kind, code, QString());
    Fail(DescribeError(kind, code, QString()).message);
}

void CourseAdder::Fail(const QString& message)
{
    emit Busy(false);
    emit Failed(message);
}
