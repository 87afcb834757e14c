#pragma once

#include <QByteArray>
#include <QString>

// The user's preferences, read once from the configs table and written back
// one key at a time when they change. One instance lives for the whole run;
// every part of the program reads its fields directly.
class Config {
public:
    Config();
    ~Config();

    // The process-wide record (the most recently constructed one).
    static Config& Get();
    // Whether a record exists (widgets built on their own, as in tests, may
    // have none).
    static bool Exists();

    void Save(const QString& key, const QByteArray& value);
    void SaveInt(const QString& key, int value);
    void SetLanguage(const QString& name);

    bool gpu = false;               // vgpu
    bool hardware = false;          // vhwd
    bool lowComplexity = false;     // vlow
    bool pauseOnFocus = false;      // ppause
    bool continuePlayback = true;   // pcont
    bool rateNoticeSeen = false;    // pratea
    bool leftToRight = false;       // from the "direction" translation
    int rateStep = 5;               // prate
    int gain = 50;                  // pgain
    int quality = 1;                // vquality, 1..3
    int cache = 2;                  // pcache, MiB, 1..100
    int nightFrom = -1;             // dlfrom
    int nightTill = 0;              // dltill
    int sampleRate = 0;             // arate
    int mono = 0;                   // amono
    int amplify = 0;                // aamp
    QString audioDevice = QStringLiteral("Default Output Device");  // adevice
    QString sampleType = QStringLiteral("Auto");                   // asample
    QString language;               // plang

private:
    void Load();
};
