#include "app/CommandLine.h"
#include "app/Startup.h"
#include "platform/Desktop.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Help, the version and a wrong option are answered before the
    // application object exists: it would need a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    const CommandLine::Reading reading = CommandLine::Read(arguments);
    if (reading.request != CommandLine::Request::Run) {
        Desktop::ReachTerminal();
        return CommandLine::Answer(reading);
    }
    Startup::PrepareProcess();
    QApplication app(argc, argv);
    // Qt has taken its own options out; the links are read in the system's encoding.
    return Startup::Run(app, CommandLine::Read(app.arguments().mid(1)).links);
}
