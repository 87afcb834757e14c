// The settings pane: every control stores its key at once (a table), the
// form is built without writing, the night window's edge cases reach the
// download list, the buffer slider stores on release, the language change
// asks to restart and the database reset asks first.
#include "app/config/Config.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "controls/WSlider.h"
#include "downloads/SDownloads.h"
#include "settings/SSettings.h"
#include "support/SideFixture.h"
#include "support/UrlCatcher.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
QString Stored(const QString& key)
{
    QSqlQuery query;
    query.prepare("SELECT val FROM configs WHERE key = ?");
    query.addBindValue(key);
    // next() may only step a query that has run, so the order of the two conditions matters. The
    // value is read as bytes and decoded as UTF-8, which works for a text column as well as for a
    // blob.
    return query.exec() && query.next() ? QString::fromUtf8(query.value(0).toByteArray()) : QStringLiteral("<none>");
}

// The texts come in display order, so comparing the list checks the order of the entries as well
// as their wording.
QStringList Entries(QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts << box->itemText(index);
    return texts;
}

// Selects by the shown text through setCurrentIndex(). Qt then emits currentIndexChanged, but only
// if the index differs from the current one, and it does not emit activated(). Choosing the entry
// that is already shown therefore triggers nothing, and a test must start from another entry to
// see a store.
void Choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    // A failed check returns from this helper only; the calling test is marked as failed but runs
    // on. The return also keeps index -1 from clearing the selection of the box.
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}
}  // namespace

using Action = std::function<void(SSettings&)>;
// The test table keeps its cells by metatype, so addColumn<Action>() and QFETCH need this
// declaration. The macro has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Action)

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<SideFixture> fixture;
    // Declared before the pane, which is given a raw pointer to it. Members are destroyed in
    // reverse order, so the pane goes first.
    std::unique_ptr<SDownloads> downloads;
    std::unique_ptr<SSettings> settings;

    // The record is shared by all tests of the run. A test that wants other starting values writes
    // them here before it calls Make(), because the pane takes them over while it is built.
    Config& Settings() { return fixture->Settings(); }

    // Builds a fresh download list and a pane on top of it. Call it once per test: a second call
    // would replace the list while the old pane still points to it. cleanup() drops both in
    // between.
    SSettings& Make()
    {
        downloads = std::make_unique<SDownloads>();
        settings = std::make_unique<SSettings>(downloads.get());
        settings->resize(350, 1100);
        // Showing the pane makes its layout run, which the width checks of the buffer label depend
        // on.
        settings->show();
        return *settings;
    }

    // The table holds one row even when the pane has stored nothing, so one is taken off: a count
    // of 1 gives 0 stored keys.
    int StoredKeys() const { return SideFixture::Count("configs") - 1; }

private slots:
    // Created once for the whole run, which is why init() has to put back both the table and the
    // record for each test.
    void initTestCase() { fixture = std::make_unique<SideFixture>(); }

    // Gives each test an empty table and the same record. The values are set by hand because the
    // record outlives the single test: a gpu flag left on by one test would otherwise turn the
    // next click into "0" instead of "1".
    void init()
    {
        SideFixture::Clear();
        // The defaults of every key the pane shows.
        Config& config = Settings();
        config.gpu = false;
        config.lowComplexity = false;
        config.pauseOnFocus = false;
        config.continuePlayback = true;
        config.leftToRight = true;
        config.quality = 1;
        config.cache = 2;
        // A start of -1 means Off. An end of 0 is not later than any start from 0 to 23, so the
        // first start chosen has to move the end as well.
        config.nightFrom = -1;
        config.nightTill = 0;
        config.sampleRate = 0;
        config.mono = 0;
        config.amplify = 0;
        config.audioDevice = "Default Output Device";
        config.sampleType = "Auto";
        config.language = "English";
    }

    // The order is fixed: open dialogs first, then the pane, and last the download list the pane
    // points to.
    void cleanup()
    {
        SideFixture::CloseDialogs();
        settings.reset();
        downloads.reset();
    }

    // Filling a combo box or setting a check box emits change signals. Handlers that store on
    // those signals must not do so during construction, or merely opening the settings would write
    // every default into the table.
    void buildingWritesNothing()
    {
        SSettings& pane = Make();
        QCOMPARE(StoredKeys(), 0);
        QCOMPARE(pane.Title()->text(), QStringLiteral("Settings"));
        QCOMPARE(pane.Language()->currentText(), QStringLiteral("English"));
        QCOMPARE(Entries(pane.Language()), (QStringList{"Arabic", "English", "Farsi", "Kurdi"}));
        QVERIFY(pane.ContinuePlayback()->isChecked());
        QVERIFY(!pane.PauseOnFocus()->isChecked());
        QCOMPARE(pane.From()->currentText(), QStringLiteral("Off"));
        // With the start Off, the end box offers the single entry "Off" and is disabled, although
        // the record holds an end of 0.
        QCOMPARE(Entries(pane.Till()), QStringList{"Off"});
        QVERIFY(!pane.Till()->isEnabled());
        QCOMPARE(pane.Buffer()->value(), 2);
        QCOMPARE(pane.BufferLabel()->text(), QStringLiteral("Buffer 2MB"));
        // The ids of the button group are the quality values themselves, so the checked id can be
        // compared with the record directly.
        QCOMPARE(pane.Quality()->checkedId(), 1);
        QCOMPARE(pane.Device()->currentText(), QStringLiteral("Default Output Device"));
        QCOMPARE(Entries(pane.SampleType()), (QStringList{"Auto", "Float", "Int16", "Int32", "UInt8"}));
        QCOMPARE(Entries(pane.SampleRate()), (QStringList{"Auto", "48000", "44100", "32000", "24000", "22050",
                                                           "16000", "12000", "11025", "8000"}));
        // Make() does not show the download list, so isVisible() would be false for all its
        // children. isHidden() reports the label's own state and works without a shown parent.
        QVERIFY(!downloads->OffLabel()->isHidden());
        QCOMPARE(pane.WindowStart(), -1);

        QStringList sections;
        // The headings are found by their object name "sect" and compared as a list, so a missing,
        // an additional or a moved section fails here.
        for (QLabel* label : pane.findChildren<QLabel*>("sect"))
            sections << label->text();
        QCOMPARE(sections, (QStringList{"General Settings", "Night Download", "Network Settings", "Video Settings",
                                        "Audio Settings", "Support Settings"}));
        QCOMPARE(pane.Reset()->objectName(), QStringLiteral("reset"));
        QCOMPARE(pane.Reset()->text(), QStringLiteral("Reset Database"));
    }

    // Each value set here differs from the one init() gives, so a control that ignores the record
    // and keeps its initial state is noticed.
    void storedValuesAreShown()
    {
        Config& config = Settings();
        config.continuePlayback = false;
        config.pauseOnFocus = true;
        config.lowComplexity = true;
        config.gpu = true;
        config.quality = 3;
        config.cache = 42;
        config.sampleType = "Int32";
        config.sampleRate = 22050;
        config.mono = 1;
        config.amplify = 1;
        SSettings& pane = Make();
        // Controls that are moved away from their initial state emit more signals than in the
        // default case, and still nothing may be stored.
        QCOMPARE(StoredKeys(), 0);
        QVERIFY(!pane.ContinuePlayback()->isChecked());
        QVERIFY(pane.PauseOnFocus()->isChecked());
        QVERIFY(pane.LowComplexity()->isChecked());
        QVERIFY(pane.Gpu()->isChecked());
        QCOMPARE(pane.Quality()->checkedId(), 3);
        QCOMPARE(pane.Buffer()->value(), 42);
        QCOMPARE(pane.SampleType()->currentText(), QStringLiteral("Int32"));
        QCOMPARE(pane.SampleRate()->currentText(), QStringLiteral("22050"));
        QVERIFY(pane.Mono()->isChecked());
        QVERIFY(pane.Amplify()->isChecked());
    }

    // Each row holds what to do with the pane, the key that must be stored and its text. The
    // lambdas run later, on the pane the test builds. Every action has to change something from
    // the values of init(): a click on a check box toggles it, so "pcont", which starts on, stores
    // "0" while the other switches store "1".
    void eachControlStoresItsKey_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("pcont") << Action([](SSettings& s) { s.ContinuePlayback()->click(); }) << "pcont" << "0";
        QTest::newRow("ppause") << Action([](SSettings& s) { s.PauseOnFocus()->click(); }) << "ppause" << "1";
        QTest::newRow("vlow") << Action([](SSettings& s) { s.LowComplexity()->click(); }) << "vlow" << "1";
        QTest::newRow("vgpu") << Action([](SSettings& s) { s.Gpu()->click(); }) << "vgpu" << "1";
        QTest::newRow("vquality") << Action([](SSettings& s) { s.Quality()->button(2)->click(); }) << "vquality"
                                  << "2";
        QTest::newRow("asample") << Action([](SSettings& s) { Choose(s.SampleType(), "Int16"); }) << "asample"
                                 << "Int16";
        QTest::newRow("arate") << Action([](SSettings& s) { Choose(s.SampleRate(), "44100"); }) << "arate" << "44100";
        QTest::newRow("amono") << Action([](SSettings& s) { s.Mono()->click(); }) << "amono" << "1";
        QTest::newRow("aamp") << Action([](SSettings& s) { s.Amplify()->click(); }) << "aamp" << "1";
        // setValue() alone only moves the slider and its label; the value is stored on
        // sliderReleased, which a real drag would send and the test emits by hand.
        QTest::newRow("pcache") << Action([](SSettings& s) {
            s.Buffer()->setValue(7);
            emit s.Buffer()->sliderReleased();
        }) << "pcache" << "7";
        QTest::newRow("dlfrom") << Action([](SSettings& s) { Choose(s.From(), "2"); }) << "dlfrom" << "2";
        // The start has to be chosen first. While it is Off, the end box has no hour to choose,
        // and "5" would not be found. With a start of 2 it offers 3 to 24.
        QTest::newRow("dltill") << Action([](SSettings& s) {
            Choose(s.From(), "2");
            Choose(s.Till(), "5");
        }) << "dltill" << "5";
        // This action also opens the restart question, which stays unanswered until cleanup()
        // closes it.
        QTest::newRow("plang") << Action([](SSettings& s) { Choose(s.Language(), "Farsi"); }) << "plang" << "Farsi";
    }

    void eachControlStoresItsKey()
    {
        QFETCH(Action, action);
        QFETCH(QString, key);
        QFETCH(QString, value);
        SSettings& pane = Make();
        // Attached after the pane is built, so it records only what the action causes.
        QSignalSpy changed(&pane, &SSettings::Changed);
        action(pane);
        QCOMPARE(Stored(key), value);
        // Looks for the key among the signals instead of expecting exactly one, since an action
        // may touch several keys: the "dltill" row changes "dlfrom" on its way.
        QVERIFY(changed.contains(QVariantList{key}));

        // The record holds the value as well.
        Config& config = Settings();
        // Built after the action, so it reads the changed record. Booleans come out as "0" or "1",
        // the same text the table holds. A key missing from this map yields an empty string and
        // fails the comparison, so a new row above needs an entry here too.
        const QMap<QString, QString> inMemory{
            {"pcont", QString::number(config.continuePlayback)}, {"ppause", QString::number(config.pauseOnFocus)},
            {"vlow", QString::number(config.lowComplexity)},     {"vgpu", QString::number(config.gpu)},
            {"vquality", QString::number(config.quality)},       {"asample", config.sampleType},
            {"arate", QString::number(config.sampleRate)},       {"amono", QString::number(config.mono)},
            {"aamp", QString::number(config.amplify)},           {"pcache", QString::number(config.cache)},
            {"dlfrom", QString::number(config.nightFrom)},       {"dltill", QString::number(config.nightTill)},
            {"plang", config.language}};
        QCOMPARE(inMemory.value(key), value);
    }

    // The entries past the first depend on the machine, so the test is skipped where only the
    // default exists, and the expected text is taken from the box itself.
    void outputDevice()
    {
        SSettings& pane = Make();
        if (pane.Device()->count() < 2)
            QSKIP("no audio output device besides the default");
        pane.Device()->setCurrentIndex(1);
        QCOMPARE(Stored("adevice"), pane.Device()->itemText(1));
        QCOMPARE(Settings().audioDevice, pane.Device()->itemText(1));
        // Works only because entry 1 was chosen before; entry 0 is the initial one, and choosing
        // it at once would change nothing. The default is stored by its text, not as an empty
        // value.
        pane.Device()->setCurrentIndex(0);
        QCOMPARE(Stored("adevice"), QStringLiteral("Default Output Device"));
    }

    // "Auto" is shown for the number 0 and has to be stored as 0, not as its text. The test starts
    // at 44100 because with 0 "Auto" would already be selected and choosing it would have no
    // effect.
    void sampleRateAuto()
    {
        Settings().sampleRate = 44100;
        SSettings& pane = Make();
        QCOMPARE(pane.SampleRate()->currentText(), QStringLiteral("44100"));
        Choose(pane.SampleRate(), "Auto");
        QCOMPARE(Stored("arate"), QStringLiteral("0"));
        QCOMPARE(Settings().sampleRate, 0);
    }

    // Plays a drag by hand: press, two moves, release. The label follows each move, 30 and then
    // 31, while the table is written once with the last value.
    void bufferStoresOnRelease()
    {
        SSettings& pane = Make();
        emit pane.Buffer()->sliderPressed();
        pane.Buffer()->setValue(30);
        QCOMPARE(pane.BufferLabel()->text(), QStringLiteral("Buffer 30MB"));
        pane.Buffer()->setValue(31);
        QCOMPARE(pane.BufferLabel()->text(), QStringLiteral("Buffer 31MB"));
        // Neither 30 nor 31 has been stored while the slider is held.
        QCOMPARE(Stored("pcache"), QStringLiteral("<none>"));
        emit pane.Buffer()->sliderReleased();
        QCOMPARE(Stored("pcache"), QStringLiteral("31"));
        QCOMPARE(Settings().cache, 31);
        // Two lower bounds for the label: a fixed 70 pixels, and the width of its present text in
        // its own font, so a longer number or a wider font is not cut off.
        QVERIFY(pane.BufferLabel()->width() >= 70);
        QVERIFY(pane.BufferLabel()->width()
                >= pane.BufferLabel()->fontMetrics().horizontalAdvance(pane.BufferLabel()->text()));
    }

    // A click on button 3 also unchecks button 1, and both changes can reach a handler. One that
    // ignored the new state could store 1; only the button that became checked counts. A second
    // click on it leaves it checked and the value as it was.
    void qualityStoresOnlyTheCheckedButton()
    {
        SSettings& pane = Make();
        pane.Quality()->button(3)->click();
        QCOMPARE(Stored("vquality"), QStringLiteral("3"));
        QCOMPARE(Settings().quality, 3);
        pane.Quality()->button(3)->click();
        QCOMPARE(Stored("vquality"), QStringLiteral("3"));
    }

    // Walks one pane through a row of starts, each step building on the end hour left by the one
    // before: 3 becomes 6, then 20 is chosen and kept, then 24 is forced.
    void nightWindowEdges()
    {
        Settings().nightTill = 3;
        SSettings& pane = Make();
        // Till after a start of 5 with 3 stored: 6 to 24, 6 shown and stored.
        Choose(pane.From(), "5");
        QVERIFY(pane.Till()->isEnabled());
        // The hours 6 to 24 make 24 - 6 + 1 = 19 entries, so the last one has index 18.
        QCOMPARE(pane.Till()->count(), 19);
        QCOMPARE(pane.Till()->itemText(0), QStringLiteral("6"));
        QCOMPARE(pane.Till()->itemText(18), QStringLiteral("24"));
        QCOMPARE(pane.Till()->currentText(), QStringLiteral("6"));
        QCOMPARE(Stored("dlfrom"), QStringLiteral("5"));
        QCOMPARE(Stored("dltill"), QStringLiteral("6"));
        QCOMPARE(pane.WindowStart(), 5);
        QVERIFY(downloads->OffLabel()->isHidden());
        QVERIFY(!downloads->PauseButton()->isHidden());

        // A later end is kept when the start moves.
        Choose(pane.Till(), "20");
        QCOMPARE(Stored("dltill"), QStringLiteral("20"));
        // A start of 7 allows 8 to 24. The entries are rebuilt, but 20 still lies in that range
        // and stays selected.
        Choose(pane.From(), "7");
        QCOMPARE(pane.Till()->currentText(), QStringLiteral("20"));

        // At 23 only 24 is later, so the chosen 20 is no longer possible and is replaced both in
        // the box and in the table.
        Choose(pane.From(), "23");
        QCOMPARE(Entries(pane.Till()), QStringList{"24"});
        QCOMPARE(Stored("dltill"), QStringLiteral("24"));

        // Off: the end box is disabled and keeps its entries; downloading stops.
        Choose(pane.From(), "Off");
        // Off is stored as -1, the value that init() uses for it.
        QCOMPARE(Stored("dlfrom"), QStringLiteral("-1"));
        QVERIFY(!pane.Till()->isEnabled());
        QCOMPARE(Entries(pane.Till()), QStringList{"24"});
        QCOMPARE(pane.WindowStart(), -1);
        QVERIFY(!downloads->OffLabel()->isHidden());
        QVERIFY(downloads->PauseButton()->isHidden());
    }

    // The window comes from the record alone, with no choice made in the pane, so the download
    // list must be told about it while the pane is built.
    void storedWindowIsHandedOver()
    {
        Settings().nightFrom = 1;
        Settings().nightTill = 6;
        SSettings& pane = Make();
        QCOMPARE(pane.From()->currentText(), QStringLiteral("1"));
        QCOMPARE(pane.Till()->currentText(), QStringLiteral("6"));
        QCOMPARE(pane.WindowStart(), 1);
        QVERIFY(downloads->OffLabel()->isHidden());
        // No clock is set for the test, so the timer has to be active whether the run falls inside
        // the window from 1 to 6 or outside it.
        QVERIFY(downloads->Queue().WindowTimer().isActive());
    }

    // 50 is not an hour from 0 to 23 and is treated like -1: the end box is disabled and the list
    // reports that downloading is off.
    void junkStartHourReadsAsOff()
    {
        Settings().nightFrom = 50;
        Settings().nightTill = 70;
        SSettings& pane = Make();
        QCOMPARE(pane.From()->currentText(), QStringLiteral("Off"));
        QVERIFY(!pane.Till()->isEnabled());
        QVERIFY(!downloads->OffLabel()->isHidden());
        // The bad values are only read as Off; building the pane does not write a corrected value
        // back.
        QCOMPARE(StoredKeys(), 0);
    }

    // The new language is stored as soon as it is chosen; the dialog decides only whether the
    // Restart signal goes out. "Later" therefore keeps the choice without a signal.
    void languageChangeAsksToRestart()
    {
        SSettings& pane = Make();
        QSignalSpy restart(&pane, &SSettings::Restart);
        Choose(pane.Language(), "Farsi");
        QCOMPARE(Settings().language, QStringLiteral("Farsi"));
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        WDialog* dialog = SideFixture::Dialogs().first();
        QCOMPARE(SideFixture::Message(dialog), QStringLiteral("<div>Language Change Restart.</div>"));
        QVERIFY(SideFixture::Press(dialog, "Later"));
        QVERIFY(restart.isEmpty());
        // The interface keeps its language until the next start.
        QVERIFY(Settings().leftToRight);

        // Another language than the one chosen before, because choosing Farsi again would not
        // change the box and no question would appear.
        Choose(pane.Language(), "Kurdi");
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().first(), "Restart"));
        QCOMPARE(restart.size(), 1);
        QCOMPARE(Stored("plang"), QStringLiteral("Kurdi"));
    }

    // The pane itself only emits ResetDatabase. The refused question comes first, so the final
    // count of 1 shows that it added nothing.
    void resetAsksFirst()
    {
        SSettings& pane = Make();
        QSignalSpy reset(&pane, &SSettings::ResetDatabase);
        pane.Reset()->click();
        WDialog* dialog = SideFixture::Dialogs().first();
        QCOMPARE(SideFixture::Message(dialog), QStringLiteral("<div>Reset Database?</div>"));
        QVERIFY(SideFixture::Press(dialog, "Cancel"));
        QVERIFY(reset.isEmpty());
        pane.Reset()->click();
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().first(), "Reset DB"));
        QCOMPARE(reset.size(), 1);
    }

    void helpPage()
    {
        // Set before the pane is built, so the host is in place whenever it is read. The variable
        // stays set for the rest of the process.
        qputenv("MARENDO_SERVER_HOST", "app.marendo.test");
        SSettings& pane = Make();
        // Takes the opened addresses for both schemes, so they can be compared in the test. It
        // must exist before the click.
        UrlCatcher urls({"https", "file"});
        QCOMPARE(pane.HelpButton()->toolTip(), QStringLiteral("Settings Help"));
        pane.HelpButton()->click();
        QCOMPARE(urls.opened, QList<QUrl>{QUrl("https://app.marendo.test/player/help/setting")});
    }

    // The support log's folder is the data folder, beside the database.
    void logFolderOpensTheDataFolder()
    {
        SSettings& pane = Make();
        UrlCatcher urls({"https", "file"});
        QCOMPARE(pane.LogFolder()->text(), QStringLiteral("Open Log Folder"));
        pane.LogFolder()->click();
        // The folder is opened as a file address, which is why the catcher also takes the "file"
        // scheme.
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(fixture->Env().DataFolder())});
        QVERIFY(QFileInfo(QDir(fixture->Env().DataFolder()).filePath("vt5.db")).isFile());
    }
};

// Makes the main function with an application object, which widgets need. The include after it
// brings in the meta-object code, necessary because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
