/*
 * Runs a program with the given environment, waits up to five minutes and returns its exit code
 * and output.
 */
#include "support/Command.h"

#include <QProcess>

namespace {
// Packaging and validators take their time on a busy machine.
constexpr int Patience = 300000;
}  // namespace

Command::Result Command::Run(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    // A failed start, a timeout or a crash leaves the code at -1; output read so far is still
    // returned.
    if (process.waitForFinished(Patience) && process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
