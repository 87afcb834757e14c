/*
 * Turns the program's arguments into a Reading, and a Reading into terminal output with an exit
 * status. Read walks the list once and sorts each argument into a link, a question, an option left
 * to Qt or an unknown option; QtOption tells it how many arguments to skip. Answer takes the
 * finished Reading and prints the text that Usage or Version builds. No state is kept between the
 * calls, so the Reading carries everything from one step to the next.
 */
#include "app/CommandLine.h"

#include "errors/SupportLog.h"
#include "net/BuildSettings.h"

#include <cstdio>

namespace {
// The options QGuiApplication and QApplication take for themselves; they are
// removed from the arguments once the application object exists.
const char* const QtOptionsWithValue[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                          "display",         "geometry",           "style",         "stylesheet"};
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "qmljsdebugger"};

void Print(FILE* stream, const QString& text)
{
    // The temporary from toUtf8 lives until fputs has returned, so the pointer into it is valid
    // for the whole call.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}
}  // namespace

int CommandLine::QtOption(const QStringList& arguments, int at)
{
    QString name = arguments.at(at);
    // One dash or two are accepted alike, and an attached value is cut off below, so -style=x and
    // --style=x are both looked up as style.
    name.remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1);
    const int equals = name.indexOf(QLatin1Char('='));
    const bool valueAttached = equals >= 0;
    if (valueAttached)
        name.truncate(equals);
    for (const char* flag : QtFlags) {
        if (name == QLatin1String(flag))
            return 1;
    }
    // An attached value takes no further argument: -style=fusion gives 1, -style fusion gives 2.
    // As the last argument -style also gives 1, so the count never reaches past the end of the
    // list.
    for (const char* option : QtOptionsWithValue) {
        if (name == QLatin1String(option))
            return valueAttached || at + 1 >= arguments.size() ? 1 : 2;
    }
    return 0;
}

CommandLine::Reading CommandLine::Read(const QStringList& arguments)
{
    Reading reading;
    bool options = true;
    for (int at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        // A lone dash and an empty argument count as links, and so does everything after "--",
        // even when it begins with a dash.
        if (!options || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            reading.links << argument;
        } else if (argument == QLatin1String("--")) {
            options = false;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            // The first question asked is the one answered.
            if (reading.request == Request::Run)
                reading.request = Request::Help;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            // The same guard as for help: with -h -v the request is already Help here and stays
            // so.
            if (reading.request == Request::Run)
                reading.request = Request::Version;
        } else if (const int taken = QtOption(arguments, at)) {
            // The loop adds one itself, so only the rest is skipped: for -style fusion at 0, taken
            // is 2, at becomes 1 and the next argument read is the one at 2.
            at += taken - 1;
        } else {
            // A wrong option wins over any question: the command is not what
            // the user meant.
            reading.request = Request::Wrong;
            // Reading ends at the first unknown option, so wrong names that one and links holds
            // only what came before it.
            reading.wrong = argument;
            return reading;
        }
    }
    return reading;
}

int CommandLine::Answer(const Reading& reading)
{
    switch (reading.request) {
    case Request::Run:
        return -1;
    case Request::Help:
        Print(stdout, Usage());
        return 0;
    case Request::Version:
        Print(stdout, Version());
        return 0;
    case Request::Wrong:
        // The option is filled in before Usage is appended: the usage text holds a literal %1 of
        // its own, which a later arg call would replace too.
        Print(stderr, QStringLiteral("marendo: unknown option %1\n\n").arg(reading.wrong) + Usage());
        return UsageError;
    }
    return -1;
}

QString CommandLine::Version()
{
    return QStringLiteral("Marendo %1\n").arg(QStringLiteral(MARENDO_VERSION));
}

QString CommandLine::Usage()
{
#ifdef Q_OS_WIN
    // The variable is printed by name, not expanded; nothing here looks up the real folder.
    const QString dataFolder = QStringLiteral("%LOCALAPPDATA%\\Marendo");
#else
    const QString dataFolder = QStringLiteral("$XDG_DATA_HOME/Marendo, by default ~/.local/share/Marendo");
#endif
    // One arg call fills all five markers in a single pass and does not search the inserted text
    // again, so the %1 that goes in for %5 is printed as it stands. A new marker needs its value
    // at the matching place in that call.
    return QStringLiteral(
               "Usage: marendo [option] [course link...]\n"
               "\n"
               "Plays video and audio courses. Each course link adds its course to the\n"
               "library, or opens it when it is there already. When the program already\n"
               "runs with the same data folder, the links go to it and it comes to the front.\n"
               "\n"
               "Course links (<lid> and <cid> are 24 lower-case hexadecimal digits each):\n"
               "  https://%1/<lid>/<cid>\n"
               "                         the course's page on the server\n"
               "  marendo://<lid>/<cid>  the same course in the program's own scheme,\n"
               "                         as web pages hand it over\n"
               "\n"
               "Options:\n"
               "  -h, --help             print this help and exit\n"
               "  -v, --version          print the version and exit\n"
               "  Qt's own options (-platform, -style, -reverse and the others) go to Qt.\n"
               "\n"
               "Data folder: %2\n"
               "  It holds the database (vt5.db), the lock of the running program and the\n"
               "  support log (%3, and %4 before it).\n"
               "\n"
               "Run-time settings (environment variables):\n"
               "  MARENDO_COURSE_FOLDER  folder that added courses go into without asking\n"
               "  MARENDO_CA_FILE        extra CA certificates (PEM) to trust for HTTPS;\n"
               "                         certificates are always verified\n"
               "  http_proxy, https_proxy, no_proxy\n"
               "                         the proxies that requests go through\n"
               "  MARENDO_SERVER_HOST    application server host name\n"
               "  MARENDO_PUBLISHER      publisher identifier, 24 hexadecimal digits\n"
               "  MARENDO_CDN_DOMAIN     content-delivery domain\n"
               "  MARENDO_CDN_PATTERN    content host prefix, %5 standing for the host number\n"
               "  MARENDO_WEB_HOST       product web site host name\n")
        .arg(BuildSettings::ServerHost(), dataFolder, QLatin1String(SupportLog::FileName),
             QLatin1String(SupportLog::OldFileName), QStringLiteral("%1"));
}
