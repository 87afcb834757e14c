// The command line: what the arguments ask for (a table), and the program
// itself answering help, the version and a wrong option on the terminal
// without a display, without the lock and without touching the data folder.
// The manual page names every option and setting the help names.
#include "app/CommandLine.h"
#include "support/Command.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using Request = CommandLine::Request;
// Lets Request travel in a QVariant, as a column of the test table and through QFETCH. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Request)

namespace {
// The real program under a data folder of its own, with no display at all:
// an application object would abort it.
Command::Result Ask(const QStringList& arguments, const QString& dataHome)
{
    // Starts from the test's own environment, so settings that change the usage text are the same
    // for the child as for CommandLine::Usage() called here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // Names the platform outright: an inherited "offscreen" would let an application object start
    // without a display and hide what these tests are to show.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return Command::Run(QStringLiteral(MARENDO_EXECUTABLE), arguments, environment);
}

// Every entry of a folder with its size and modification time.
QStringList Listing(const QString& folder)
{
    // Entries are sorted by name, so two listings can be compared as they are. The modification
    // time in milliseconds reveals a file rewritten with the same size. Folders are listed but not
    // entered.
    QStringList entries;
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos)
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.fileName())
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    return entries;
}
}  // namespace

// The tables for Read() and the texts of Usage() are checked inside the test process; the answers
// on the terminal are checked by running the built program as a child.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("wrong");

        const QString link = QStringLiteral("marendo://0123456789abcdef01234567/89abcdef0123456789abcdef");
        QTest::newRow("nothing") << QStringList{} << Request::Run << QStringList{} << QString();
        QTest::newRow("a link") << QStringList{link} << Request::Run << QStringList{link} << QString();
        QTest::newRow("--help") << QStringList{"--help"} << Request::Help << QStringList{} << QString();
        QTest::newRow("-h") << QStringList{"-h"} << Request::Help << QStringList{} << QString();
        QTest::newRow("--version") << QStringList{"--version"} << Request::Version << QStringList{} << QString();
        QTest::newRow("-v") << QStringList{"-v"} << Request::Version << QStringList{} << QString();
        // A question does not discard the links read before it.
        QTest::newRow("help after a link")
            << QStringList{link, "--help"} << Request::Help << QStringList{link} << QString();
        // Of two questions the earlier counts, so --version followed by --help asks for the
        // version.
        QTest::newRow("first question wins")
            << QStringList{"--version", "--help"} << Request::Version << QStringList{} << QString();
        QTest::newRow("unknown long") << QStringList{"--frobnicate"} << Request::Wrong << QStringList{}
                                      << "--frobnicate";
        // The link after the wrong option is not listed as expected, because reading() does not
        // compare links for a wrong command line.
        QTest::newRow("unknown short") << QStringList{"-x", link} << Request::Wrong << QStringList{} << "-x";
        // Reading goes on after a question: a later unknown option still overrides it, unlike a
        // second question.
        QTest::newRow("wrong wins over help")
            << QStringList{"--help", "--nope"} << Request::Wrong << QStringList{} << "--nope";
        // The option takes no value, and the argument is reported whole, not just the part before
        // the equals sign.
        QTest::newRow("help with a value")
            << QStringList{"--help=all"} << Request::Wrong << QStringList{} << "--help=all";
        // "offscreen" belongs to -platform. Were the option not known to take a value, that word
        // would turn up among the links.
        QTest::newRow("Qt's option and its value")
            << QStringList{"-platform", "offscreen", link} << Request::Run << QStringList{link} << QString();
        QTest::newRow("Qt's option, two dashes")
            << QStringList{"--style", "fusion"} << Request::Run << QStringList{} << QString();
        // The value is part of the same argument, so the next one must not be swallowed and stays
        // a link.
        QTest::newRow("Qt's option with =")
            << QStringList{"-style=fusion", link} << Request::Run << QStringList{link} << QString();
        // -reverse takes no value; treating it like -platform would lose the link.
        QTest::newRow("Qt's flag") << QStringList{"-reverse", link} << Request::Run << QStringList{link} << QString();
        // A missing value is not reported as wrong; the program is still to run.
        QTest::newRow("Qt's option last, no value")
            << QStringList{"-platform"} << Request::Run << QStringList{} << QString();
        // Everything after the two dashes is taken as a link, even what looks like a known or an
        // unknown option, and the dashes themselves are dropped.
        QTest::newRow("-- ends the options")
            << QStringList{"--", "--help", "-x"} << Request::Run << QStringList{"--help", "-x"} << QString();
        QTest::newRow("a lone dash is no option") << QStringList{"-"} << Request::Run << QStringList{"-"} << QString();
    }

    void reading()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        QFETCH(QStringList, links);
        QFETCH(QString, wrong);
        // Read() gets the arguments without the program's name.
        const CommandLine::Reading reading = CommandLine::Read(arguments);
        QCOMPARE(reading.request, request);
        if (request != Request::Wrong)
            QCOMPARE(reading.links, links);
        // Compared for every row: it must be empty unless the request is Wrong, and then holds the
        // offending argument.
        QCOMPARE(reading.wrong, wrong);
    }

    void usageNamesLinksAndSettings()
    {
        // Usage() reads the variable at the time of the call, so the host must show up in the
        // example link below. It is unset again before the first check that could leave the
        // function.
        qputenv("MARENDO_SERVER_HOST", "app.marendo.test");
        const QString usage = CommandLine::Usage();
        qunsetenv("MARENDO_SERVER_HOST");
        QVERIFY(usage.startsWith(QLatin1String("Usage: marendo ")));
        // The last part contains a literal %1, which must come through any filling in of values
        // unchanged.
        for (const char* part :
             {"https://app.marendo.test/<lid>/<cid>", "marendo://<lid>/<cid>", "--help", "--version",
              "~/.local/share/Marendo", "marendo.log", "MARENDO_COURSE_FOLDER", "MARENDO_CA_FILE", "http_proxy",
              "https_proxy", "no_proxy", "MARENDO_SERVER_HOST", "MARENDO_PUBLISHER", "MARENDO_CDN_DOMAIN",
              "MARENDO_CDN_PATTERN", "MARENDO_WEB_HOST", "%1 standing for the host number"})
            QVERIFY2(usage.contains(QLatin1String(part)), part);
        // Keeps the text from wrapping on a terminal 80 columns wide.
        for (const QString& line : usage.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }

    void manualPageNamesWhatHelpNames()
    {
        // The template in the source tree is read, so the page need not be built or installed.
        QFile page(QStringLiteral(MARENDO_SOURCE_DIR "/packaging/marendo.1.in"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Roff escapes dashes; the names are compared as they read.
        const QString manual = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
        // The first group takes options such as -h or --version; the lookbehind keeps a dash
        // inside a word from counting as one. The second takes names joined by underscores, such
        // as http_proxy or MARENDO_CA_FILE.
        static const QRegularExpression named(
            QStringLiteral("(?<![\\w-])(--?[a-z]+)|\\b([A-Za-z]+(?:_[A-Za-z]+)+)\\b"));
        QStringList names;
        for (auto match = named.globalMatch(CommandLine::Usage()); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            // Just one of the two groups is filled in each match, so an empty first group means
            // that a setting was found.
            const QString name = found.captured(1).isEmpty() ? found.captured(2) : found.captured(1);
            if (!names.contains(name))
                names << name;
        }
        // One name for each group of the pattern. Without these two checks a pattern that finds
        // nothing would leave the list empty and the loop below would pass.
        QVERIFY(names.contains(QStringLiteral("MARENDO_CA_FILE")));
        QVERIFY(names.contains(QStringLiteral("--version")));
        for (const QString& name : names)
            QVERIFY2(manual.contains(name), qPrintable(name));
    }

    void programAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The child must print exactly this text, although its data folder is a different one; the
        // usage therefore must not depend on where that folder really is.
        const QString usage = CommandLine::Usage();
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
        QTest::newRow("-h with a link") << QStringList{"marendo://0123456789abcdef01234567/89abcdef0123456789abcdef",
                                                       "-h"}
                                        << 0 << usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("Marendo " MARENDO_VERSION "\n")
                                   << QString();
        // A wrong option is answered on the error stream alone, with the usage after the message
        // and a status of its own; standard output stays empty for anything that reads it.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << CommandLine::UsageError << QString()
                                        << QStringLiteral("marendo: unknown option --bogus\n\n") + usage;
    }

    void programAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A data folder in use, with its database and lock, stays as it is.
        const QString used = QDir(home.path()).filePath(QStringLiteral("Marendo"));
        QVERIFY(QDir().mkpath(used));
        // Each file is closed at the end of its turn, so its content is on disk before the listing
        // is taken.
        for (const char* name : {"vt5.db", "vt5.lock"}) {
            QFile file(QDir(used).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        const QStringList before = Listing(used);
        const Command::Result answer = Ask(arguments, home.path());
        QCOMPARE(answer.code, status);
        QCOMPARE(answer.out, out);
        QCOMPARE(answer.err, err);
        QCOMPARE(Listing(used), before);
        // Nothing may appear beside the data folder either, hidden entries included.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Marendo")});

        // Nor is a data folder made where there is none.
        QTemporaryDir empty;
        const Command::Result again = Ask(arguments, empty.path());
        QCOMPARE(again.code, status);
        QVERIFY(Listing(empty.path()).isEmpty());
    }

    // Without these the program tries to start: with no display at all it
    // fails, which shows that the answers above never needed one.
    void startingNeedsTheDisplayTheAnswersDoNot()
    {
        // The counterpart to programAnswers(): were a display reachable after all, the program
        // could start here and the answers above would prove nothing about doing without one.
        QTemporaryDir home;
        const Command::Result answer = Ask({}, home.path());
        QVERIFY(answer.code != 0);
        QVERIFY(answer.out.isEmpty());
    }
};

// The test itself needs no display either, only a core application.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
