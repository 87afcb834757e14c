/*
 * Runs the Python course server as a child process for a test, directs this process's proxy and
 * host variables to it, and queries it over local HTTP. Start launches the server and then exports
 * the environment; Stop ends the server and restores what was there before. Pull and PlugIn take
 * the server away and bring it back on the same port between those two, without exporting again.
 * Course content reaches the server as files under its root folder, while rules, the version and
 * the logs go through Call to the server's own endpoints.
 */
#include "support/CourseServer.h"

#include "net/BuildSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpSocket>

namespace {
// Every variable Start() sets; Stop() puts back what was there before.
const char* const exportedVariables[] = {
    "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "no_proxy", "NO_PROXY",
    "MARENDO_CA_FILE", "MARENDO_SERVER_HOST", "MARENDO_CDN_DOMAIN", "MARENDO_WEB_HOST",
    "MARENDO_PUBLISHER",
};

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

CourseServer::CourseServer() : CourseServer(Names()) {}

CourseServer::CourseServer(const Names& names) : names(names) {}

// Stopping here puts the environment back even when a test returns early.
CourseServer::~CourseServer()
{
    Stop();
}

QString CourseServer::Root() const
{
    return QDir(dir.path()).filePath(QStringLiteral("root"));
}

bool CourseServer::Start(int timeoutMs)
{
    if (Running())
        return true;
    if (!Launch(timeoutMs, 0))
        return false;
    // Exporting has to follow the launch, since the proxy address needs the port and the CA
    // variable needs the path, both read from the port file.
    Export();
    return true;
}

// The port is kept before End sets it to zero. The environment stays exported, so requests made
// meanwhile still head for the old address and find no server there. A second Pull in a row would
// keep zero, and PlugIn would then return false.
void CourseServer::Pull()
{
    pulledPort = port;
    End();
}

bool CourseServer::PlugIn(int timeoutMs)
{
    return pulledPort > 0 && Launch(timeoutMs, pulledPort);
}

// Start passes a fixedPort of 0, which leaves the choice of port to the server, and PlugIn passes
// the port used before. Either way the launch succeeds only once the port file names a port above
// zero.
bool CourseServer::Launch(int timeoutMs, int fixedPort)
{
    error.clear();
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir base(dir.path());
    const QString script = QStringLiteral(MARENDO_SOURCE_DIR "/tools/course_server.py");
    const QString portFile = base.filePath(QStringLiteral("port.json"));
    const QString logFile = base.filePath(QStringLiteral("server.log"));
    // The folder outlives a single launch, so after a Pull the earlier server's port file is still
    // there. Left in place, it would be taken for the new server's answer before that one is
    // ready.
    QFile::remove(portFile);
    QDir().mkpath(Root());

    // The first python3 on PATH, as a developer would run the server by hand;
    // the server needs nothing beyond the standard library.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        python = QStringLiteral("/usr/bin/python3");

    process.setProgram(python);
    process.setArguments({script, QStringLiteral("--root"), Root(),
                          QStringLiteral("--state"), base.filePath(QStringLiteral("state")),
                          QStringLiteral("--port-file"), portFile,
                          QStringLiteral("--server-host"), names.serverHost,
                          QStringLiteral("--cdn-domain"), names.cdnDomain,
                          QStringLiteral("--web-host"), names.webHost,
                          QStringLiteral("--publisher"), names.publisher,
                          QStringLiteral("--port"), QString::number(fixedPort),
                          QStringLiteral("--watch-stdin")});
    // Output goes to a file: a pipe nobody reads could fill up and block the
    // server in the middle of a test. Standard input stays a pipe, so the
    // server also ends when this process dies without stopping it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logFile);
    process.start();
    if (!process.waitForStarted(5000)) {
        error = QStringLiteral("cannot start %1: %2").arg(python, process.errorString());
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    // A port file that is missing or only half written parses to an empty object, whose port reads
    // as 0, so the loop simply tries again.
    while (clock.elapsed() < timeoutMs) {
        const QJsonObject line = QJsonDocument::fromJson(ReadText(portFile).toUtf8()).object();
        if (line.value(QStringLiteral("port")).toInt() > 0) {
            port = line.value(QStringLiteral("port")).toInt();
            caFile = line.value(QStringLiteral("ca")).toString();
            break;
        }
        // The wait of 20 ms is also the pause between two looks at the port file. It returns false
        // both on a timeout and for a process that had already ended, so the state is checked as
        // well.
        if (process.waitForFinished(20) || process.state() == QProcess::NotRunning) {
            error = QStringLiteral("the course server ended: %1").arg(ReadText(logFile));
            return false;
        }
    }
    if (port == 0) {
        error = QStringLiteral("the course server gave no port in time: %1").arg(ReadText(logFile));
        // Stop rather than End: when PlugIn runs out of time, the variables exported by the
        // earlier Start are given back too.
        Stop();
        return false;
    }
    return true;
}

void CourseServer::Export()
{
    savedEnvironment.clear();
    for (const char* name : exportedVariables) {
        // An unset variable is saved as an empty optional and one set to an empty text as an empty
        // value, so that restoring can tell the two apart.
        std::optional<QByteArray> value;
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        savedEnvironment.append({QByteArray(name), value});
    }
    const QByteArray proxy = ProxyUrl().toUtf8();
    qputenv("http_proxy", proxy);
    qputenv("https_proxy", proxy);
    qputenv("HTTP_PROXY", proxy);
    qputenv("HTTPS_PROXY", proxy);
    // An inherited exclusion list could let requests to matching hosts bypass the proxy and miss
    // the server.
    qputenv("no_proxy", QByteArray());
    qputenv("NO_PROXY", QByteArray());
    qputenv("MARENDO_CA_FILE", caFile.toUtf8());
    qputenv("MARENDO_SERVER_HOST", names.serverHost.toUtf8());
    qputenv("MARENDO_CDN_DOMAIN", names.cdnDomain.toUtf8());
    qputenv("MARENDO_WEB_HOST", names.webHost.toUtf8());
    qputenv("MARENDO_PUBLISHER", names.publisher.toUtf8());
    // Qt's generic (non-libproxy) system proxy reads these variables on every
    // query, so requests made from now on go through the server.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    BuildSettings::ApplyTrust();
}

// Clearing the list at the end makes a second call do nothing, so the destructor after an explicit
// Stop does not overwrite variables changed in between.
void CourseServer::RestoreEnvironment()
{
    for (const auto& saved : savedEnvironment) {
        if (saved.second)
            qputenv(saved.first.constData(), *saved.second);
        else
            qunsetenv(saved.first.constData());
    }
    savedEnvironment.clear();
}

void CourseServer::Stop()
{
    End();
    RestoreEnvironment();
}

void CourseServer::End()
{
    if (process.state() != QProcess::NotRunning) {
        // Closing its standard input is the server's cue to stop cleanly; the
        // signals are only for a server that does not listen.
        process.closeWriteChannel();
        // At worst the three waits block for 5 + 3 + 3 = 11 seconds.
        if (!process.waitForFinished(5000)) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }
    // With the port at zero Running is false, Call gives up at once, and the next Launch can tell
    // whether a new port has arrived.
    port = 0;
}

bool CourseServer::Running() const
{
    // During Launch the process may already run while its port is still unknown; that does not
    // count as running.
    return process.state() == QProcess::Running && port > 0;
}

QString CourseServer::ProxyUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QString CourseServer::ServerAddress() const
{
    return QStringLiteral("https://%1/?p=1&v=32&u=%2").arg(names.serverHost, names.publisher);
}

QString CourseServer::CdnHost(int number) const
{
    return QStringLiteral("dl%1.%2").arg(number).arg(names.cdnDomain);
}

QString CourseServer::MediaUrl(const QByteArray& lid, const QByteArray& cid, const QString& fileName,
                               int hostNumber, bool secure) const
{
    // All five values go into a single arg call, so a file name that contains something like "%1"
    // is not itself filled in.
    return QStringLiteral("%1://%2/%3/%4/%5")
        .arg(secure ? QStringLiteral("https") : QStringLiteral("http"), CdnHost(hostNumber), Hex(lid),
             Hex(cid), fileName);
}

// Accepts an id in either form: 24 characters are taken as hex text and lowered, anything else as
// raw bytes to encode. Twelve raw bytes thus give the same 24 digits as their text form. A raw id
// of 24 bytes would be mistaken for text.
QString CourseServer::Hex(const QByteArray& id)
{
    if (id.size() == 24)
        return QString::fromLatin1(id).toLower();
    return QString::fromLatin1(id.toHex());
}

QString CourseServer::CourseFolder(const QByteArray& lid, const QByteArray& cid) const
{
    return QDir(Root()).filePath(Hex(lid) + QLatin1Char('/') + Hex(cid));
}

bool CourseServer::WriteFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Written aside and renamed, so the server never serves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Returning without the commit discards the temporary file and leaves an existing target as it
    // was.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// The user state lies beside the course folders of its lid, so courses with the same lid share it
// and the last one given wins. Without a user state the existing file is left alone, and a
// negative modifiedMs leaves the "modified" key out.
bool CourseServer::AddCourse(const QByteArray& lid, const QByteArray& cid, const QJsonObject& info,
                             const QJsonArray& data, const std::optional<QJsonObject>& userState, qint64 modifiedMs)
{
    if (userState
        && !WriteFile(QDir(Root()).filePath(Hex(lid) + QStringLiteral("/user.json")),
                      QJsonDocument(*userState).toJson(QJsonDocument::Compact)))
        return false;
    QJsonObject course{{QStringLiteral("info"), info}, {QStringLiteral("data"), data}};
    if (modifiedMs >= 0)
        course.insert(QStringLiteral("modified"), double(modifiedMs));
    return WriteFile(QDir(CourseFolder(lid, cid)).filePath(QStringLiteral("course.json")),
                     QJsonDocument(course).toJson(QJsonDocument::Compact));
}

bool CourseServer::AddMedia(const QByteArray& lid, const QByteArray& cid, const QString& fileName,
                            const QByteArray& bytes)
{
    return WriteFile(QDir(CourseFolder(lid, cid)).filePath(QStringLiteral("media/") + fileName), bytes);
}

bool CourseServer::AddMediaFile(const QByteArray& lid, const QByteArray& cid, const QString& fileName,
                                const QString& sourcePath)
{
    const QString target = QDir(CourseFolder(lid, cid)).filePath(QStringLiteral("media/") + fileName);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // QFile::copy refuses to overwrite, so an old file has to go first. Unlike with WriteFile, the
    // target is missing for a moment, so replace a file before the test asks for it.
    QFile::remove(target);
    return QFile::copy(sourcePath, target);
}

bool CourseServer::AddImage(const QByteArray& lid, const QByteArray& cid, const QString& name,
                            const QByteArray& bytes)
{
    return WriteFile(QDir(CourseFolder(lid, cid)).filePath(QStringLiteral("images/") + name), bytes);
}

// Sends one request over a fresh connection and blocks until the reply is in. If the connection
// fails or no complete head arrives, the Answer comes back as constructed, with no error text set.
CourseServer::Answer CourseServer::Call(const QByteArray& method, const QByteArray& path,
                                        const QByteArray& body) const
{
    Answer answer;
    if (port <= 0)
        return answer;
    QTcpSocket socket;
    // The proxy variables point at the server itself; its own endpoints are
    // reached directly.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(5000))
        return answer;
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                         "\r\nContent-Type: application/json\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    socket.write(request);
    if (!socket.waitForBytesWritten(5000))
        return answer;
    QByteArray reply;
    // The request asks for "Connection: close", so the server's hang-up ends this loop. A
    // connection left open would cost ten seconds of silence on each call.
    while (socket.waitForReadyRead(10000))
        reply += socket.readAll();
    reply += socket.readAll();

    const int headEnd = reply.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return answer;
    const QList<QByteArray> statusLine = reply.left(reply.indexOf("\r\n")).split(' ');
    // "HTTP/1.1 200 OK" splits at its spaces into three parts, and the second gives 200.
    if (statusLine.size() >= 2)
        answer.status = statusLine.at(1).toInt();
    // The four bytes skipped are the blank line that ends the head. The rest is taken as it came,
    // with no decoding of a chunked body.
    answer.body = reply.mid(headEnd + 4);
    return answer;
}

// Any status but 200 counts as a refusal: the reason is kept in error and also printed as a
// warning, so a test that ignores the result still leaves a trace.
bool CourseServer::Change(const QJsonObject& change)
{
    const Answer answer = Call("POST", "/__control", QJsonDocument(change).toJson(QJsonDocument::Compact));
    if (answer.status != 200) {
        error = QStringLiteral("control request refused (%1): %2")
                    .arg(answer.status)
                    .arg(QString::fromUtf8(answer.body));
        qWarning("CourseServer: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool CourseServer::SetRule(const QJsonObject& rule)
{
    return SetRules(QJsonArray{rule});
}

bool CourseServer::AddRule(const QJsonObject& rule)
{
    return Change({{QStringLiteral("add"), rule}});
}

bool CourseServer::SetRules(const QJsonArray& rules)
{
    return Change({{QStringLiteral("rules"), rules}});
}

bool CourseServer::ClearRules()
{
    return SetRules(QJsonArray());
}

bool CourseServer::SetVersion(const QString& text)
{
    return Change({{QStringLiteral("version"), text}});
}

bool CourseServer::SetExamWait(std::optional<int> seconds)
{
    // No value is sent as an explicit null, which keeps it distinct from a wait of 0 seconds.
    return Change({{QStringLiteral("exam_wait"), seconds ? QJsonValue(*seconds) : QJsonValue(QJsonValue::Null)}});
}

// This does not go through Change, so a failure shows only in the result and leaves error
// untouched.
bool CourseServer::Reset()
{
    return Call("POST", "/__reset").status == 200;
}

bool CourseServer::ClearLog()
{
    return Change({{QStringLiteral("clear_log"), true}});
}

// A failed call has no body to parse and gives an empty array, the same as a log without entries.
QJsonArray CourseServer::Log() const
{
    return QJsonDocument::fromJson(Call("GET", "/__log").body).array();
}

// An HTTPS request through a proxy first opens a tunnel with CONNECT. Those entries are dropped,
// so a logged CONNECT followed by a GET counts as one request.
QJsonArray CourseServer::Requests() const
{
    QJsonArray requests;
    for (const QJsonValue& entry : Log())
        if (entry.toObject().value(QStringLiteral("method")).toString() != QLatin1String("CONNECT"))
            requests.append(entry);
    return requests;
}

QJsonArray CourseServer::Reports() const
{
    return QJsonDocument::fromJson(Call("GET", "/__reports").body).array();
}

QJsonObject CourseServer::Control() const
{
    return QJsonDocument::fromJson(Call("GET", "/__control").body).object();
}
