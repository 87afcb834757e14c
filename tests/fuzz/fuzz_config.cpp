// Stored configuration values: whatever the configs table holds, the record
// loads in range and the values the engine derives from it stay sane.
#include "FuzzSupport.h"
#include "app/config/Config.h"
#include "playback/AudioOutputFormat.h"
#include "playback/EngineSettings.h"

#include <QAudioDeviceInfo>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <cstring>

namespace {
// Key, value, key, value, ... separated by zero bytes.
void Store(const QList<QByteArray>& pairs)
{
    QSqlQuery query;
    query.exec(QStringLiteral("DELETE FROM configs"));
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        query.prepare(QStringLiteral("REPLACE INTO configs (key, val) VALUES (?, ?)"));
        query.addBindValue(QString::fromUtf8(pairs.at(i)));
        query.addBindValue(pairs.at(i + 1));
        query.exec();
    }
}

void CheckEngineSettings()
{
    const EngineSettings settings = EngineSettings::FromConfig();
    for (const double gain : {0.0, 0.5, 1.0})
        FUZZ_CHECK(std::isfinite(settings.Volume(gain)));
    // No device: the format the settings ask for on its own.
    const QAudioFormat format = AudioOutputFormat::Format(QAudioDeviceInfo(), settings, 2, 48000);
    const char* sample = AudioOutputFormat::SampleFormatName(format);
    FUZZ_CHECK(!std::strcmp(sample, "s16") || !std::strcmp(sample, "s32") || !std::strcmp(sample, "u8")
               || !std::strcmp(sample, "flt"));
    FUZZ_CHECK(format.channelCount() == 1 || format.channelCount() == 2);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Store(Fuzz::Parts(Fuzz::Bytes(data, size), 64));
    Config config;
    FUZZ_CHECK(config.quality >= 1 && config.quality <= 3);
    FUZZ_CHECK(config.cache >= 1 && config.cache <= 100);
    CheckEngineSettings();
    return 0;
}
