/*
 * Fills the preference fields from the stored key and value pairs when a Config is constructed,
 * and passes changed values back to ConfigStore. The constructor also registers the object for Get
 * and Exists. Fields whose key is not stored keep the defaults of their declarations.
 */
#include "app/config/Config.h"

#include "store/ConfigStore.h"

#include <algorithm>

namespace {
Config* instance = nullptr;

// Integers are stored as decimal text; anything else reads as 0.
int ReadInt(const QByteArray& value)
{
    // Surrounding blanks are dropped: " 12 " gives 12, while "1.5" and an empty value give 0.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

// Clamps a stored value to max and lifts anything below 2 to 1.
int ClampLow(int value, int max)
{
    // With a max of 100, 250 becomes 100, 40 stays 40, and 1, 0 and -5 all become 1.
    value = std::min(value, max);
    return value < 2 ? 1 : value;
}
}  // namespace

Config::Config()
{
    instance = this;
    Load();
}

Config::~Config()
{
    // A newer Config may have taken over the pointer, which must then outlast the older object.
    if (instance == this)
        instance = nullptr;
}

Config& Config::Get()
{
    Q_ASSERT(instance);
    return *instance;
}

bool Config::Exists()
{
    return instance != nullptr;
}

void Config::Load()
{
    // A stored number that cannot be read replaces the default with 0, so gain would go from 50 to
    // 0. Unknown keys are skipped.
    for (const ConfigStore::Entry& entry : ConfigStore::Entries()) {
        const QString& key = entry.key;
        const QByteArray& value = entry.value;
        const auto text = [&] { return QString::fromUtf8(value); };
        // Any nonzero integer means true; text such as "yes" reads as 0 and so means false.
        const auto flag = [&] { return ReadInt(value) != 0; };
        if (key == QLatin1String("plang"))
            language = text();
        else if (key == QLatin1String("adevice"))
            audioDevice = text();
        else if (key == QLatin1String("asample"))
            sampleType = text();
        else if (key == QLatin1String("ppause"))
            pauseOnFocus = flag();
        else if (key == QLatin1String("pcont"))
            continuePlayback = flag();
        else if (key == QLatin1String("pratea"))
            rateNoticeSeen = flag();
        else if (key == QLatin1String("vlow"))
            lowComplexity = flag();
        else if (key == QLatin1String("vhwd"))
            hardware = flag();
        else if (key == QLatin1String("vgpu"))
            gpu = flag();
        else if (key == QLatin1String("prate"))
            rateStep = ReadInt(value);
        else if (key == QLatin1String("pgain"))
            gain = ReadInt(value);
        else if (key == QLatin1String("dlfrom"))
            nightFrom = ReadInt(value);
        else if (key == QLatin1String("dltill"))
            nightTill = ReadInt(value);
        else if (key == QLatin1String("arate"))
            sampleRate = ReadInt(value);
        else if (key == QLatin1String("amono"))
            mono = ReadInt(value);
        else if (key == QLatin1String("aamp"))
            amplify = ReadInt(value);
        else if (key == QLatin1String("pcache"))
            cache = ClampLow(ReadInt(value), 100);
        else if (key == QLatin1String("vquality"))
            quality = ClampLow(ReadInt(value), 3);
    }
}

void Config::Save(const QString& key, const QByteArray& value)
{
    // Only the store is written here; the matching field has to be set separately, as SetLanguage
    // does.
    ConfigStore::Save(key, value);
}

void Config::SaveInt(const QString& key, int value)
{
    Save(key, QString::number(value, 10).toUtf8());
}

void Config::SetLanguage(const QString& name)
{
    language = name;
    Save(QStringLiteral("plang"), name.toUtf8());
}
