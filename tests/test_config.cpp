/*
 * Checks how settings pass between the configs table and a Config object, in both directions. A
 * Config takes its values from the table when it is constructed, so the tests store their rows
 * first and create the object afterwards. The database is opened once for all tests, and after
 * each of them every row except the version is deleted, so the next one starts from the defaults.
 * Saved values are checked both as stored bytes and through a second Config.
 */
#include "app/config/Config.h"
#include "store/Database.h"
#include "support/TestEnv.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

class TestConfig : public QObject {
    Q_OBJECT

    TestEnv env;

    // REPLACE overwrites a row that has the same key. The value is bound as raw bytes, so the
    // conversion to numbers, flags or text is left to Config. A failed QVERIFY marks the test as
    // failed but returns only from this helper.
    void Store(const QString& key, const QByteArray& value)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("REPLACE INTO configs (key, val) VALUES (?, ?)"));
        query.addBindValue(key);
        query.addBindValue(value);
        QVERIFY(query.exec());
    }

private slots:
    void initTestCase() { QVERIFY(OpenDatabase()); }

    void cleanup()
    {
        // The version row stays, since versionRowIsIgnored() reads it.
        QSqlQuery(QStringLiteral("DELETE FROM configs WHERE key <> 'ver'")).exec();
    }

    void emptyTableGivesDefaults()
    {
        Config config;
        QCOMPARE(config.gpu, false);
        QCOMPARE(config.hardware, false);
        QCOMPARE(config.lowComplexity, false);
        QCOMPARE(config.pauseOnFocus, false);
        // The one flag here that is on when nothing is stored.
        QCOMPARE(config.continuePlayback, true);
        QCOMPARE(config.rateNoticeSeen, false);
        QCOMPARE(config.rateStep, 5);
        QCOMPARE(config.gain, 50);
        QCOMPARE(config.quality, 1);
        QCOMPARE(config.cache, 2);
        QCOMPARE(config.nightFrom, -1);
        QCOMPARE(config.nightTill, 0);
        QCOMPARE(config.sampleRate, 0);
        QCOMPARE(config.mono, 0);
        QCOMPARE(config.amplify, 0);
        QCOMPARE(config.audioDevice, QStringLiteral("Default Output Device"));
        QCOMPARE(config.sampleType, QStringLiteral("Auto"));
        QVERIFY(config.language.isEmpty());
    }

    void storedValuesAreConverted_data()
    {
        // Expected values are kept as text, so that numbers, flags and strings fit in one column;
        // a flag reads "1" or "0".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected");

        QTest::newRow("pcache 0 lifts to 1") << "pcache" << QByteArray("0") << "1";
        QTest::newRow("pcache 1") << "pcache" << QByteArray("1") << "1";
        QTest::newRow("pcache negative") << "pcache" << QByteArray("-7") << "1";
        // The cache is held between 1 and 100: 250 becomes 100, while 0 and -7 become 1.
        QTest::newRow("pcache 250 clamps to 100") << "pcache" << QByteArray("250") << "100";
        QTest::newRow("pcache 64") << "pcache" << QByteArray("64") << "64";
        QTest::newRow("vquality 7 clamps to 3") << "vquality" << QByteArray("7") << "3";
        QTest::newRow("vquality 0 lifts to 1") << "vquality" << QByteArray("0") << "1";
        QTest::newRow("vquality 2") << "vquality" << QByteArray("2") << "2";
        QTest::newRow("flag 2 is on") << "vgpu" << QByteArray("2") << "1";
        // This flag is on by default, so the row shows that a stored 0 overrides the default.
        QTest::newRow("flag 0 is off") << "pcont" << QByteArray("0") << "0";
        QTest::newRow("junk flag is off") << "ppause" << QByteArray("yes") << "0";
        // Text that is no number gives 0, not the default of 50.
        QTest::newRow("junk integer is 0") << "pgain" << QByteArray("loud") << "0";
        QTest::newRow("negative hour") << "dlfrom" << QByteArray("-1") << "-1";
        QTest::newRow("rate step") << "prate" << QByteArray("12") << "12";
        // The two bytes c3 a9 must be read as a single character.
        QTest::newRow("text as UTF-8") << "adevice" << QByteArray("Sortie \xc3\xa9") << QString::fromUtf8("Sortie \xc3\xa9");
        QTest::newRow("language") << "plang" << QByteArray("Kurdi") << "Kurdi";
        QTest::newRow("sample type") << "asample" << QByteArray("Int16") << "Int16";
    }

    void storedValuesAreConverted()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        Store(key, stored);
        Config config;
        // Maps each key to the field it fills. The lambdas read config when called, and only the
        // one for the row's key runs.
        const QHash<QString, std::function<QString()>> fields{
            {"pcache", [&] { return QString::number(config.cache); }},
            {"vquality", [&] { return QString::number(config.quality); }},
            {"vgpu", [&] { return QString::number(config.gpu); }},
            {"pcont", [&] { return QString::number(config.continuePlayback); }},
            {"ppause", [&] { return QString::number(config.pauseOnFocus); }},
            {"pgain", [&] { return QString::number(config.gain); }},
            {"dlfrom", [&] { return QString::number(config.nightFrom); }},
            {"prate", [&] { return QString::number(config.rateStep); }},
            {"adevice", [&] { return config.audioDevice; }},
            {"plang", [&] { return config.language; }},
            {"asample", [&] { return config.sampleType; }},
        };
        // A key missing from the map would yield an empty function, and calling that throws; a new
        // row with a new key needs an entry above.
        QCOMPARE(fields.value(key)(), expected);
    }

    void saveStoresDecimalTextAndReadsBack()
    {
        {
            // This object is gone before the checks, so what is read below comes from the table.
            Config config;
            config.SaveInt(QStringLiteral("pgain"), 35);
            config.SaveInt(QStringLiteral("vlow"), 1);
            config.SetLanguage(QStringLiteral("Farsi"));
            QCOMPARE(config.language, QStringLiteral("Farsi"));
        }
        QSqlQuery query(QStringLiteral("SELECT val FROM configs WHERE key='pgain'"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toByteArray(), QByteArray("35"));

        // vlow was saved as the integer 1 and must come back as a flag that is on.
        Config reread;
        QCOMPARE(reread.gain, 35);
        QCOMPARE(reread.lowComplexity, true);
        QCOMPARE(reread.language, QStringLiteral("Farsi"));
    }

    void versionRowIsIgnored()
    {
        Config config;
        QCOMPARE(config.rateStep, 5);
        // The version lies in the same table as the settings and must still be there, unchanged,
        // after a Config has been read.
        QSqlQuery query(QStringLiteral("SELECT val FROM configs WHERE key='ver'"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toByteArray(), QByteArray("2"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
