// What `cmake --install` puts on a Linux desktop, installed under a
// temporary prefix and checked with the desktop's own validators, and taken
// away again the way the README says.
#include "support/Command.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Id = QStringLiteral(MARENDO_APP_ID);
// Used both for the expected paths and for the check of the drawings, so a new size is covered by
// both.
const QList<int> IconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// Empty lines are dropped, so a closing newline adds no entry. An unreadable file gives an empty
// list, and the searches in it then fail.
QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
}  // namespace

// The order of the slots matters: initTestCase installs, the tests in the middle only read, and
// uninstallRemovesEverything comes last because it deletes what they look at.
class TestDesktopInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix;
    // CMake's list of the installed files, one path a line. It lies in the build folder, not under
    // the prefix, and is what the uninstall command reads.
    QString manifest;

    QString Installed(const QString& path) const { return QDir(prefix.path()).filePath(path); }
    QString DesktopFile() const { return Installed(QStringLiteral("share/applications/%1.desktop").arg(Id)); }
    QString Metainfo() const { return Installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id)); }
    QString Icon(int size) const
    {
        return Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id));
    }

    // Seven fixed paths and eight icons. The paths are absolute, as in the manifest, so the two
    // can be compared directly.
    QStringList Expected() const
    {
        QStringList files{Installed(QStringLiteral("bin/marendo")), DesktopFile(), Metainfo(),
                          Installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(Id)),
                          Installed(QStringLiteral("share/man/man1/marendo.1.gz")),
                          Installed(QStringLiteral("share/doc/marendo/copyright")),
                          Installed(QStringLiteral("share/doc/marendo/changelog.gz"))};
        for (int size : IconSizes)
            files << Icon(size);
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix.isValid());
        // Only the default component: it writes its own manifest, so a user's
        // install_manifest.txt in the build folder is left alone.
        const Command::Result install = Command::Run(QStringLiteral(MARENDO_CMAKE),
                                    {QStringLiteral("--install"), QStringLiteral(MARENDO_BINARY_DIR),
                                     QStringLiteral("--prefix"), prefix.path(),
                                     QStringLiteral("--component"), QStringLiteral("Unspecified")});
        QVERIFY2(install.code == 0, qPrintable(install.Output()));
        // CMake puts the component's name into the file name when a single component is installed.
        manifest = QDir(QStringLiteral(MARENDO_BINARY_DIR)).filePath(QStringLiteral("install_manifest_Unspecified.txt"));
    }

    void everythingIsInItsStandardPlace()
    {
        for (const QString& file : Expected())
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QVERIFY(QFileInfo(Installed(QStringLiteral("bin/marendo"))).isExecutable());
        QStringList listed = Lines(manifest);
        QStringList expected = Expected();
        listed.sort();
        expected.sort();
        // Equal lists mean that nothing is missing and that nothing unexpected was installed.
        QCOMPARE(listed, expected);
    }

    void desktopEntryHandlesCourseLinks()
    {
        const Command::Result check = Command::Run(QStringLiteral("desktop-file-validate"), {DesktopFile()});
        QVERIFY2(check.code == 0, qPrintable(check.Output()));
        // The validator can exit with 0 and still print warnings, so its output is searched too.
        QVERIFY2(!check.Output().contains(QLatin1String("error")) && !check.Output().contains(QLatin1String("warning")),
                 qPrintable(check.Output()));
        const QStringList entry = Lines(DesktopFile());
        // The list is searched for whole lines, so an entry with anything added would not match.
        // %u passes a single link to the program.
        QVERIFY(entry.contains(QStringLiteral("Exec=marendo %u")));
        QVERIFY(entry.contains(QStringLiteral("MimeType=x-scheme-handler/marendo;")));
        QVERIFY(entry.contains(QStringLiteral("Icon=") + Id));
        // The desktop finds the handler of "marendo:" links in its cache.
        QVERIFY(Lines(Installed(QStringLiteral("share/applications/mimeinfo.cache")))
                    .contains(QStringLiteral("x-scheme-handler/marendo=%1.desktop;").arg(Id)));
    }

    void appStreamMetadataIsValid()
    {
        // Without the network the result does not depend on whether the linked pages can be
        // reached.
        const Command::Result check = Command::Run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), Metainfo()});
        QVERIFY2(check.code == 0, qPrintable(check.Output()));
        // The tree check also finds the desktop entry the metadata launches.
        const Command::Result tree = Command::Run(QStringLiteral("appstreamcli"),
                                 {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefix.path()});
        QVERIFY2(tree.code == 0, qPrintable(tree.Output()));
        const QString metadata = Lines(Metainfo()).join(QLatin1Char('\n'));
        QVERIFY(metadata.contains(QStringLiteral("<id>%1</id>").arg(Id)));
        QVERIFY(metadata.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(Id)));
        // The search stops after the version's closing quote, so further attributes such as a date
        // may follow.
        QVERIFY(metadata.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(MARENDO_VERSION))));
    }

    void iconsAreDrawnAtEverySize()
    {
        for (int size : IconSizes) {
            const QImage icon(Icon(size));
            // An icon that failed to load has size 0 by 0 and stops here, before its pixels are
            // read.
            QCOMPARE(icon.size(), QSize(size, size));
            // Transparent beyond the rounded corner, the accent colour inside.
            QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
            // A point near the left edge at half height: (2, 8) at size 16 and (32, 128) at 256.
            const QColor inside = icon.pixelColor(size / 8, size / 2);
            QCOMPARE(inside.alpha(), 255);
            // name() leaves the alpha out, which is why it is compared separately above.
            QCOMPARE(inside.name(), QStringLiteral("#440099"));
        }
    }

    void uninstallRemovesEverything()
    {
        // The README's command.
        const Command::Result remove = Command::Run(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                          QStringLiteral("xargs -d '\\n' rm -f < \"$0\""), manifest});
        QVERIFY2(remove.code == 0, qPrintable(remove.Output()));
        for (const QString& file : Expected())
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    }
};

// Reading images and colours needs no display, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDesktopInstall)
#include "test_desktop_install.moc"
