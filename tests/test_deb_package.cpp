// The Debian package as the README's command makes it (CPack from the build
// tree): its files, their owners and modes, its control fields with the
// dependencies read from the binary, the program in it answering, and
// lintian's verdict (no error; every warning explained in the README).
#include "support/Command.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The application id names the desktop entry, the metainfo file and the icons in the list of
// expected paths.
const QString Id = QStringLiteral(MARENDO_APP_ID);
// "Depends: a (>= 1), b" -> {"a", "b"}
QStringList Names(const QString& relations)
{
    // Version limits are dropped, so a test that cares about one has to search the raw field text
    // instead.
    QStringList names;
    // Every relation after the first starts with a space. Without the trim, the part before the
    // first space of " b" would be empty.
    for (const QString& relation : relations.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << relation.trimmed().section(QLatin1Char(' '), 0, 0);
    return names;
}
}  // namespace

// initTestCase builds the package once and the other tests only read it. Qt Test runs the slots in
// the order they are declared and skips the rest when initTestCase fails, so they can rely on the
// package being there.
class TestDebPackage : public QObject {
    Q_OBJECT

    QTemporaryDir output;
    // Path of the built package, empty until initTestCase has set it.
    QString deb;

    // Asked for a single field, dpkg-deb prints the value without its name. The trim takes the
    // closing newline but keeps those inside a long Description, which controlFields looks for.
    QString Field(const QString& name) const
    {
        return Command::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, name}).out.trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(output.isValid());
        // cpack is taken from the folder of the configured cmake, not from the search path, so
        // that both come from one installation.
        const QString cpack = QFileInfo(QStringLiteral(MARENDO_CMAKE)).dir().filePath(QStringLiteral("cpack"));
        // With -B the package lands in the temporary folder, which goes away with the test object.
        const Command::Result made =
            Command::Run(cpack, {QStringLiteral("--config"), QStringLiteral(MARENDO_BINARY_DIR "/CPackConfig.cmake"),
                                 QStringLiteral("-B"), output.path()});
        QVERIFY2(made.code == 0, qPrintable(made.out + made.err));
        const QString arch =
            Command::Run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
        // The name has to match what CPack chose, architecture included: version 1.0 on amd64
        // would give marendo_1.0_amd64.deb.
        deb = QDir(output.path())
                  .filePath(QStringLiteral("marendo_%1_%2.deb").arg(QStringLiteral(MARENDO_VERSION), arch));
        // CPack can succeed under another file name; its output then shows which one it wrote.
        QVERIFY2(QFileInfo::exists(deb), qPrintable(made.out));
    }

    // The whole list is compared, so a file too many fails just as a missing one does.
    void filesOwnersAndModes()
    {
        const Command::Result listing = Command::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        QCOMPARE(listing.code, 0);
        QStringList expected{QStringLiteral("./usr/bin/marendo"),
                             QStringLiteral("./usr/share/applications/%1.desktop").arg(Id),
                             QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(Id),
                             QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(Id),
                             QStringLiteral("./usr/share/man/man1/marendo.1.gz"),
                             QStringLiteral("./usr/share/doc/marendo/copyright"),
                             QStringLiteral("./usr/share/doc/marendo/changelog.gz")};
        // arg() replaces every %1 at once, so 16 gives hicolor/16x16. Eight sizes and the seven
        // paths above make 15 files.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            expected << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
        QStringList files;
        // "-rwxr-xr-x root/root 123 2026-12-16 05:00 ./usr/bin/marendo"
        for (const QString& line : listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The columns are mode, owner, size, date, time and path. Skipping empty parts absorbs
            // the padding before the size, while a path with a space or a link's arrow would give
            // more than six.
            QCOMPARE(parts.size(), 6);
            const QString mode = parts.at(0);
            const QString path = parts.at(5);
            // The package is built by an ordinary user, but its files must be recorded as root's.
            QVERIFY2(parts.at(1) == QLatin1String("root/root"), qPrintable(line));
            // Directories have their mode checked and are then left out, because the expected list
            // names files only.
            if (mode.startsWith(QLatin1Char('d'))) {
                QVERIFY2(mode == QLatin1String("drwxr-xr-x"), qPrintable(line));
                continue;
            }
            // The program alone carries the execute bit.
            const bool program = path == QLatin1String("./usr/bin/marendo");
            QVERIFY2(mode == QLatin1String(program ? "-rwxr-xr-x" : "-rw-r--r--"), qPrintable(line));
            files << path;
        }
        // The archive's order is of no interest, so both lists are sorted before they are
        // compared.
        files.sort();
        expected.sort();
        // No cache of the desktop's: the system's triggers build those.
        QCOMPARE(files, expected);
    }

    void controlFields()
    {
        const Command::Result info = Command::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), deb});
        QCOMPARE(info.code, 0);
        QVERIFY(info.out.contains(QLatin1String(" control")));
        QVERIFY(info.out.contains(QLatin1String(" md5sums")));
        QCOMPARE(Field(QStringLiteral("Package")), QStringLiteral("marendo"));
        QCOMPARE(Field(QStringLiteral("Version")), QStringLiteral(MARENDO_VERSION));
        QCOMPARE(Field(QStringLiteral("Section")), QStringLiteral("video"));
        QCOMPARE(Field(QStringLiteral("Priority")), QStringLiteral("optional"));
        QVERIFY(Field(QStringLiteral("Maintainer")).contains(QRegularExpression(QStringLiteral("^.+ <.+@.+>$"))));
        // The first line is the short summary. In the long text after it, a line holding only a
        // space and a dot stands for an empty line.
        const QString description = Field(QStringLiteral("Description"));
        QVERIFY(description.startsWith(QLatin1String("player for video and audio courses\n")));
        QVERIFY(description.contains(QLatin1String("\n .\n")));
        // Read from the binary by dpkg-shlibdeps, each with its least version.
        const QString depends = Field(QStringLiteral("Depends"));
        // This is a lower bound: further dependencies may appear. The number in a name such as
        // libavformat59 belongs to the library's binary interface, so a build against another
        // FFmpeg generation fails here.
        const QStringList names = Names(depends);
        for (const char* library :
             {"libc6", "libstdc++6", "libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5", "libqt5sql5",
              "libqt5multimedia5", "libqt5svg5", "libavformat59", "libavcodec59", "libavfilter8", "libavutil57"})
            QVERIFY2(names.contains(QLatin1String(library)), qPrintable(depends));
        // Names() has cut the versions off, so the least version is looked for in the field
        // itself.
        QVERIFY2(depends.contains(QRegularExpression(QStringLiteral("libqt5core5a \\(>= 5\\.15"))),
                 qPrintable(depends));
        // Loaded as plugins, so named by hand.
        QVERIFY(names.contains(QStringLiteral("libqt5sql5-sqlite")));
        QVERIFY(names.contains(QStringLiteral("libqt5multimedia5-plugins")));
    }

    // The packaged program is the stripped build of this tree and answers
    // on the terminal.
    void packagedProgramAnswers()
    {
        // The package is unpacked, not installed: this needs no root rights and runs none of its
        // scripts.
        QTemporaryDir root;
        QCOMPARE(Command::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.path()}).code, 0);
        const QString program = QDir(root.path()).filePath(QStringLiteral("usr/bin/marendo"));
        const Command::Result version = Command::Run(program, {QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QStringLiteral("Marendo " MARENDO_VERSION "\n"));
        // Stripping removes .symtab and .debug_info. The .dynsym section stays, as the loader
        // needs it, and does not match either search.
        const Command::Result sections = Command::Run(QStringLiteral("readelf"), {QStringLiteral("-S"), program});
        QCOMPARE(sections.code, 0);
        QVERIFY(!sections.out.contains(QLatin1String(".debug_info")));
        QVERIFY(!sections.out.contains(QLatin1String(".symtab")));

        QFile copyright(QDir(root.path()).filePath(QStringLiteral("usr/share/doc/marendo/copyright")));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(copyright.readAll());
        QVERIFY(text.startsWith(
            QLatin1String("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        // In this format the licence text is indented by one space and its empty lines are written
        // as a dot.
        QVERIFY(text.contains(QLatin1String(
            "\nLicense: OFL-1.1\n SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007\n .\n PREAMBLE\n")));
        // The last words of the licence show that the text was not cut short.
        QVERIFY(text.endsWith(QLatin1String(" USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE FONT SOFTWARE.\n")));
    }

    void lintianFindsNoError()
    {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("lintian is not installed (scripts/install-deps.sh installs it)");
        // A limit of 0 means no limit, so repeated findings are not held back from the output.
        const Command::Result run =
            Command::Run(lintian, {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
        QFile readme(QStringLiteral(MARENDO_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString explained = QString::fromUtf8(readme.readAll());
        // "W: marendo: tag-name [details]"; errors fail, warnings need a word in the README.
        static const QRegularExpression finding(QStringLiteral("^([EW]): marendo[^:]*: ([a-z0-9-]+)"),
                                                QRegularExpression::MultilineOption);
        QStringList errors;
        QStringList unexplained;
        // A line "W: marendo: some-tag" gives "W" and "some-tag". It counts as explained if the
        // README has some-tag between backquotes.
        for (auto match = finding.globalMatch(run.out); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            if (found.captured(1) == QLatin1String("E"))
                errors << found.captured(2);
            else if (!explained.contains(QStringLiteral("`%1`").arg(found.captured(2))))
                unexplained << found.captured(2);
        }
        // The findings come before the exit code, so a failure is first reported as what lintian
        // found.
        QVERIFY2(errors.isEmpty(), qPrintable(run.out));
        QVERIFY2(unexplained.isEmpty(), qPrintable(run.out));
        // Lintian's own trouble (an unreadable package) is no pass either.
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    }
};

QTEST_GUILESS_MAIN(TestDebPackage)
#include "test_deb_package.moc"
