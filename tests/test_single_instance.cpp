/*
 * Starts real processes on a temporary data folder and checks which of them keeps the folder,
 * which pass their arguments on, and how this holds up after a kill, a restart or several starts
 * at once. A spawned helper gets its mode, folder and report path through the environment, main
 * sends it into Helper, and the lines it appends to the report are read back by process id. The
 * processes run on their own time, so the tests poll for an expected line before the next step.
 * Tests of the real program look at its socket, lock file, exit code and window instead.
 */
#include "app/SingleInstance.h"
#include "app/Win.h"
#include "store/Database.h"
#include "support/ProgramRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>
#include <memory>

// One program per data folder. The starts are real processes: this
// executable plays a program in the helper modes chosen by
// MARENDO_INSTANCE_MODE and writes what happened to it, one JSON object a
// line, to MARENDO_INSTANCE_REPORT; the real program is started as well.
namespace {
// Doubles as the switch in main: a process with this variable set becomes a helper, one without it
// runs the tests.
const char* const modeVariable = "MARENDO_INSTANCE_MODE";
const char* const folderVariable = "MARENDO_INSTANCE_FOLDER";
const char* const reportVariable = "MARENDO_INSTANCE_REPORT";
const QString Link = QStringLiteral("marendo://0123456789abcdef01234567/89abcdef0123456789abcdef");
// Milliseconds, so one minute. It is only an upper limit, as the waits end as soon as their
// condition holds.
constexpr int Patience = 60000;

void Report(const QJsonObject& line)
{
    // Append mode lets several processes add to one report without overwriting each other. The
    // file is closed on return, so the line can be read by the test from then on.
    QFile file(qEnvironmentVariable(reportVariable));
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QString RoleName(SingleInstance::Role role)
{
    switch (role) {
    case SingleInstance::Role::First:
        return QStringLiteral("first");
    case SingleInstance::Role::Handed:
        return QStringLiteral("handed");
    case SingleInstance::Role::Silent:
        break;
    }
    return QStringLiteral("silent");
}

// A program that holds the folder until it is killed ("hold"), or that
// restarts itself as the reset and the language change do when it is handed
// anything, and then takes its time to end ("restart").
int Helper(int argc, char** argv)
{
    // Must exist before arguments() and exec() are used below.
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv(modeVariable);
    const qint64 pid = QCoreApplication::applicationPid();
    SingleInstance instance(qEnvironmentVariable(folderVariable));
    // mid(1) drops the program path, so a helper started with "own" passes just {"own"}.
    const SingleInstance::Role role = instance.Start(app.arguments().mid(1));
    // Written as soon as Start has returned and before any exit, so every role leaves a line,
    // including that of a process that ends right away.
    Report({{QStringLiteral("pid"), pid}, {QStringLiteral("role"), RoleName(role)}});
    // Only the first program goes on to the event loop. The others end here, and the exit code
    // tells a successful hand-over (0) from a silent end (1).
    if (role != SingleInstance::Role::First)
        return role == SingleInstance::Role::Handed ? 0 : 1;
    // Each delivery adds one line, also for an empty argument list, which is written as an empty
    // array. A start without arguments can therefore be counted like the others.
    instance.SetReceiver([pid, mode](const QStringList& arguments) {
        Report({{QStringLiteral("pid"), pid}, {QStringLiteral("received"), QJsonArray::fromStringList(arguments)}});
        if (mode == "restart") {
            // The new process inherits this environment. With "hold" it stays running instead of
            // restarting again, while the folder and report variables reach it unchanged.
            qputenv(modeVariable, "hold");
            QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
            QCoreApplication::quit();
        }
    });
    // quit() ends only this loop. The instance object lives until the function returns, which is
    // after the sleep below.
    const int code = app.exec();
    // An ending program still holds the folder for a while (its window and
    // threads close); the restarted one must wait rather than hand over.
    QThread::msleep(1500);
    return code;
}
}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    QString report;
    // Owns the spawned processes until cleanup. The pointers that Spawn returns stay valid when
    // the vector grows, because only the unique_ptrs move.
    std::vector<std::unique_ptr<QProcess>> running;

    // Reads the whole report again on each call, which makes it fit for polling. A report that
    // does not exist yet counts as empty.
    QList<QJsonObject> Lines() const
    {
        QList<QJsonObject> lines;
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The text ends with a newline, so split gives an empty last piece: "a\nb\n" yields
            // "a", "b" and "".
            if (!line.isEmpty())
                lines << QJsonDocument::fromJson(line).object();
        }
        return lines;
    }

    // Gives a null string while the process has not reported a role, so a polling comparison
    // simply tries again.
    QString RoleOf(qint64 pid) const
    {
        for (const QJsonObject& line : Lines()) {
            // The number goes through a variant to get a 64-bit integer that compares with
            // processId().
            if (line.value(QStringLiteral("pid")).toVariant().toLongLong() == pid && line.contains(QStringLiteral("role")))
                return line.value(QStringLiteral("role")).toString();
        }
        return QString();
    }

    // One entry per delivery, in report order. An entry that is an empty list means a start
    // without arguments, while an empty result means that nothing was delivered.
    QList<QStringList> ReceivedBy(qint64 pid) const
    {
        QList<QStringList> received;
        for (const QJsonObject& line : Lines()) {
            if (line.value(QStringLiteral("pid")).toVariant().toLongLong() == pid
                && line.contains(QStringLiteral("received"))) {
                QStringList arguments;
                for (const QJsonValue& value : line.value(QStringLiteral("received")).toArray())
                    arguments << value.toString();
                received << arguments;
            }
        }
        return received;
    }

    // Starts a helper (or, with an empty mode, the real program) and leaves it running.
    QProcess* Spawn(const QByteArray& mode, const QStringList& arguments, const QString& folder = QString())
    {
        auto process = std::make_unique<QProcess>();
        // A copy of this process's environment; the additions below affect the child alone.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(folderVariable), folder.isEmpty() ? env->DataFolder() : folder);
        environment.insert(QString::fromLatin1(reportVariable), report);
        // Left out for the real program. The copied environment does not hold it either, since
        // main runs the tests only when it is unset.
        if (!mode.isEmpty())
            environment.insert(QString::fromLatin1(modeVariable), QString::fromLatin1(mode));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(mode.isEmpty() ? QStringLiteral(MARENDO_EXECUTABLE) : QCoreApplication::applicationFilePath(),
                       arguments);
        // Callers ask for processId() at once, and that is 0 until the process has started.
        process->waitForStarted(Patience);
        running.push_back(std::move(process));
        return running.back().get();
    }

    // A start that is expected to hand its arguments over and end with 0.
    void HandOver(const QByteArray& mode, const QStringList& arguments)
    {
        QProcess* later = Spawn(mode, arguments);
        // Taken now because QProcess reports 0 once the process has ended, and the role is looked
        // up after that.
        const qint64 pid = later->processId();
        // Waiting in the event loop: a program of this process may be the one that answers.
        QVERIFY(QTest::qWaitFor([later] { return later->state() == QProcess::NotRunning; }, Patience));
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0);
        // No wait is needed: a helper writes its role before it exits. The real program is judged
        // by its exit code alone.
        if (!mode.isEmpty())
            QCOMPARE(RoleOf(pid), QStringLiteral("handed"));
    }

    QString LockFile() const { return QDir(env->DataFolder()).filePath(QStringLiteral("vt5.lock")); }

    // Reads the lock file without trying to take the lock. The pid stays 0 when there is nothing
    // to read, which matches no started process, so polling goes on.
    qint64 LockHolder() const
    {
        qint64 pid = 0;
        QString host;
        QString application;
        QLockFile(LockFile()).getLockInfo(&pid, &host, &application);
        return pid;
    }

    // Stores a language beforehand, so that the real program does not stop at the language
    // question of a first start.
    static void StoreLanguage()
    {
        QVERIFY(OpenDatabase());
        {
            // The query has to be gone before removeDatabase below, because Qt expects no query to
            // use a connection that is being removed.
            QSqlQuery query;
            QVERIFY(query.exec(QStringLiteral("REPLACE INTO configs (key, val) VALUES ('plang', 'English')")));
        }
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        report = QDir(env->Root().path()).filePath(QStringLiteral("report.jsonl"));
    }

    void cleanup()
    {
        // The reported pids also cover a program that was started detached by the "restart" helper
        // and so is not in the running list. For a process that has already ended the call just
        // fails.
        for (const QJsonObject& line : Lines())
            ::kill(pid_t(line.value(QStringLiteral("pid")).toVariant().toLongLong()), SIGKILL);
        for (auto& process : running) {
            process->kill();
            // Waits for the end, as a QProcess should not be destroyed while its program still
            // runs.
            process->waitForFinished();
        }
        running.clear();
    }

    void laterStartsHandTheirArgumentsToTheFirst()
    {
        // The argument "own" must not turn up among the received ones, since the first program has
        // nobody to hand it to.
        QProcess* first = Spawn("hold", {QStringLiteral("own")});
        QTRY_COMPARE_WITH_TIMEOUT(RoleOf(first->processId()), QStringLiteral("first"), Patience);

        HandOver("hold", {Link, QStringLiteral("a second link")});
        // The later start may end before the first program has written its line, hence the
        // polling. Waiting here also fixes the order of the two deliveries.
        QTRY_COMPARE_WITH_TIMEOUT(ReceivedBy(first->processId()).size(), 1, Patience);
        HandOver("hold", {});
        QTRY_COMPARE_WITH_TIMEOUT(ReceivedBy(first->processId()).size(), 2, Patience);
        QCOMPARE(ReceivedBy(first->processId()), QList<QStringList>({{Link, QStringLiteral("a second link")}, {}}));
        QCOMPARE(first->state(), QProcess::Running);
    }

    void anotherDataFolderHasItsOwnProgram()
    {
        QProcess* first = Spawn("hold", {});
        QTRY_COMPARE_WITH_TIMEOUT(RoleOf(first->processId()), QStringLiteral("first"), Patience);
        QProcess* other = Spawn("hold", {Link}, QDir(env->Root().path()).filePath(QStringLiteral("other")));
        QTRY_COMPARE_WITH_TIMEOUT(RoleOf(other->processId()), QStringLiteral("first"), Patience);
        // The link given to the other program must not have reached this one.
        QVERIFY(ReceivedBy(first->processId()).isEmpty());
    }

    void aKilledProgramDoesNotBlockTheNextStart()
    {
        QProcess* killed = Spawn("hold", {});
        QTRY_COMPARE_WITH_TIMEOUT(RoleOf(killed->processId()), QStringLiteral("first"), Patience);
        const QString socket = SingleInstance::ServerName(env->DataFolder());
        // Waited for separately, so that the kill surely happens with the socket in place.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), Patience);
        // Sends SIGKILL on Unix, so the program gets no chance to tidy up.
        killed->kill();
        QVERIFY(killed->waitForFinished(Patience));
        // What it leaves behind: its lock file and its socket.
        QVERIFY(QFileInfo::exists(LockFile()));
        QVERIFY(QFileInfo::exists(socket));

        QProcess* next = Spawn("hold", {});
        QTRY_COMPARE_WITH_TIMEOUT(RoleOf(next->processId()), QStringLiteral("first"), Patience);
        // Becoming the first is not enough: the new program must also be reachable under the name
        // whose old socket file was left behind.
        HandOver("hold", {Link});
        QTRY_COMPARE_WITH_TIMEOUT(ReceivedBy(next->processId()), QList<QStringList>({{Link}}), Patience);
    }

    void simultaneousStartsLeaveOneProgram()
    {
        // Keyed by pid while the processes are fresh, because processId() turns 0 for those that
        // end.
        QMap<qint64, QProcess*> starts;
        for (int i = 0; i < 4; ++i) {
            QProcess* start = Spawn("hold", {QString::number(i)});
            starts.insert(start->processId(), start);
        }
        // Four role lines plus one received line for each of the three starts that hand over,
        // seven in all.
        QTRY_COMPARE_WITH_TIMEOUT(Lines().size(), 4 + 3, Patience);
        QList<qint64> firsts;
        // Which start wins is left to chance, so the loop sorts them by reported role and not by
        // starting order.
        for (auto start = starts.cbegin(); start != starts.cend(); ++start) {
            if (RoleOf(start.key()) == QStringLiteral("first")) {
                firsts << start.key();
                continue;
            }
            QCOMPARE(RoleOf(start.key()), QStringLiteral("handed"));
            QTRY_COMPARE_WITH_TIMEOUT(start.value()->state(), QProcess::NotRunning, Patience);
            QCOMPARE(start.value()->exitCode(), 0);
        }
        QCOMPARE(firsts.size(), 1);
        QCOMPARE(ReceivedBy(firsts.first()).size(), 3);
        QCOMPARE(starts.value(firsts.first())->state(), QProcess::Running);
    }

    void aRestartedProgramWaitsForTheEndingOne()
    {
        QProcess* ending = Spawn("restart", {});
        const qint64 endingPid = ending->processId();
        QTRY_COMPARE_WITH_TIMEOUT(RoleOf(endingPid), QStringLiteral("first"), Patience);
        HandOver("hold", {QStringLiteral("restart now")});
        QVERIFY(ending->waitForFinished(Patience));
        QCOMPARE(ending->exitCode(), 0);
        // The restarted program owns the folder; it handed nothing to the ending one.
        QTRY_COMPARE_WITH_TIMEOUT(Lines().size(), 4, Patience);
        QStringList roles;
        for (const QJsonObject& line : Lines())
            roles << line.value(QStringLiteral("role")).toString();
        // Received lines have no role and gave empty strings. Dropping them makes the comparison
        // independent of whether the delivery or "handed" was written first.
        roles.removeAll(QString());
        QCOMPARE(roles, QStringList({"first", "handed", "first"}));
        // A second, empty entry would show that the restarted program, which has no arguments, had
        // handed over to the ending one.
        QCOMPARE(ReceivedBy(endingPid), QList<QStringList>({{QStringLiteral("restart now")}}));
    }

    void theProgramItselfKeepsOneInstance()
    {
        StoreLanguage();
        QProcess* killed = Spawn(QByteArray(), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(SingleInstance::ServerName(env->DataFolder())), Patience);
        killed->kill();
        QVERIFY(killed->waitForFinished(Patience));

        QProcess* program = Spawn(QByteArray(), {});
        // The lock file may still name the killed program, so this waits until it holds the new
        // pid.
        QTRY_COMPARE_WITH_TIMEOUT(LockHolder(), program->processId(), Patience);
        // The next start is handed to the program that followed the killed one.
        HandOver(QByteArray(), {Link});
        QCOMPARE(program->state(), QProcess::Running);
    }

    void aLaterStartBringsTheWindowToTheFront()
    {
        StoreLanguage();
        // A second window to take the focus, so that the main window has to win it back.
        QWidget other;
        bool minimizedBefore = false;
        bool restored = false;
        bool active = false;
        int laterCode = -1;
        // The results are collected in variables and checked after Run, because a failing check
        // inside the lambda would leave only the lambda.
        const int code = ProgramRun::Run({}, [&](Win& win) {
            win.showMinimized();
            other.show();
            other.activateWindow();
            // Confirms the starting state; without it, a window that was never minimized would
            // pass the checks for being restored.
            minimizedBefore = QTest::qWaitFor([&other] { return other.isActiveWindow(); }, Patience)
                && win.isMinimized() && !win.isActiveWindow();
            QProcess* later = Spawn(QByteArray(), {});
            if (QTest::qWaitFor([later] { return later->state() == QProcess::NotRunning; }, Patience))
                laterCode = later->exitCode();
            restored = QTest::qWaitFor([&win] { return !win.isMinimized(); }, Patience);
            active = QTest::qWaitFor([&win] { return win.isActiveWindow(); }, Patience);
        });
        QCOMPARE(code, 0);
        QVERIFY(minimizedBefore);
        QCOMPARE(laterCode, 0);
        QVERIFY(restored);
        QVERIFY(active);
    }
};

int main(int argc, char** argv)
{
    // Decided before any application object is made, since a process may have only one and the
    // helper creates its own.
    if (qEnvironmentVariableIsSet(modeVariable))
        return Helper(argc, argv);
    QApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
