#pragma once

#include <QStringList>

// What the program's arguments ask for. They are read before the application
// object exists, so that help, the version and a wrong option are answered
// on the terminal without a window, the single-program lock or the data
// folder; anything else starts the program with the course links given.
class CommandLine {
public:
    enum class Request { Run, Help, Version, Wrong };
    struct Reading {
        Request request = Request::Run;
        QStringList links;  // the arguments that are no option
        QString wrong;      // the option not understood
    };

    // Exit status after a wrong option, as usual for a usage error.
    static constexpr int UsageError = 2;

    // The arguments without the program's name. Qt's own options are left to
    // Qt, with their values; "--" ends the options.
    static Reading Read(const QStringList& arguments);
    // Prints the answer to help, version or a wrong option: returns the exit
    // status, or -1 when the program is to run.
    static int Answer(const Reading& reading);

    static QString Usage();
    static QString Version();

private:
    // The number of arguments a Qt option at the front of these takes (the
    // option and its value), 0 when it is none.
    static int QtOption(const QStringList& arguments, int at);
};
