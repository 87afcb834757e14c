/*
 * Builds the settings pane and carries each choice from its control into the configuration. The
 * constructor creates the form and then calls one builder per section, which fills its controls
 * from the configuration and connects them. A change updates the live Config first, is then saved
 * under its key, and is announced by Changed last, so a listener already finds the new value. The
 * night window goes to the download list as well. Restarting and resetting are not done here but
 * requested by signals.
 */
#include "settings/SSettings.h"

#include "app/config/Config.h"
#include "app/look/Languages.h"
#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "controls/WSlider.h"
#include "downloads/SDownloads.h"
#include "net/ServerAddress.h"
#include "settings/NightWindow.h"
#include "store/Database.h"

#include <QAudioDeviceInfo>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <algorithm>

namespace {
// The least width of the buffer label in pixels; a longer translation widens it.
constexpr int BufferLabelWidth = 70;
// The stored value for the default device. It is left untranslated, so the saved setting still
// matches after a change of language, while the box shows the translated text.
const QString DefaultDevice = QStringLiteral("Default Output Device");

Config& Settings()
{
    return Config::Get();
}
}  // namespace

SSettings::SSettings(SDownloads* downloads, QWidget* parent) : WPane(parent), downloads(downloads)
{
    Title()->setText(tr("Settings"));
    help = AddHeaderButton(QStringLiteral("help"), tr("Settings Help"));
    connect(help, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(ServerAddress::Help(QStringLiteral("setting")))); });

    // The form has to exist before the section builders run, since they append their rows to it.
    // The order of the calls below is thus the order on screen.
    form = new QFormLayout(Content());
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setContentsMargins(15, 15, 15, 15);
    form->setHorizontalSpacing(15);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft);
    // A row too wide for the side area (a long label in some language, the
    // three quality buttons) puts its field under the label rather than
    // past the edge.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    General();
    NightDownload();
    Network();
    Video();
    Audio();
    Support();
    ResetButton();
    form->addItem(new QSpacerItem(0, 0));
}

QLabel* SSettings::Section(const QString& title, bool first)
{
    auto* label = new QLabel(title, Content());
    label->setObjectName(QStringLiteral("sect"));
    // The title's bottom border counts as a frame, which would indent the text.
    label->setIndent(0);
    // Space above sets a section off from the one before; the first has none before it.
    label->setContentsMargins(0, first ? 0 : 15, 0, 5);
    form->addRow(label);
    return label;
}

QComboBox* SSettings::Combo()
{
    auto* box = new QComboBox(Content());
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keeps the box left to right even when the interface runs right to left.
    box->setLayoutDirection(Qt::LeftToRight);
    return box;
}

QCheckBox* SSettings::Check(const QString& text, bool checked, const QString& key, std::function<void(bool)> set)
{
    auto* box = new QCheckBox(text, Content());
    box->setChecked(checked);
    form->addRow(box);
    // Connected to clicked, which setChecked does not emit, so a box changed by code stores
    // nothing. The setter runs before the save, so the Config member is up to date when Changed
    // goes out.
    connect(box, &QCheckBox::clicked, this, [this, key, set = std::move(set)](bool on) {
        set(on);
        StoreInt(key, on ? 1 : 0);
    });
    return box;
}

void SSettings::AddRow(const QString& label, QWidget* field)
{
    auto* name = new QLabel(label, Content());
    // The buddy lets a mnemonic in the label move the focus to the field.
    name->setBuddy(field);
    form->addRow(name, field);
}

// A value the box does not offer leaves the selection alone, which after filling is the first
// entry. Selecting another entry emits the box's change signals, so it matters whether the caller
// has connected them yet.
void SSettings::SelectData(QComboBox* box, const QVariant& value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

void SSettings::StoreInt(const QString& key, int value)
{
    Settings().SaveInt(key, value);
    emit Changed(key);
}

void SSettings::StoreText(const QString& key, const QString& value)
{
    Settings().Save(key, value.toUtf8());
    emit Changed(key);
}

void SSettings::General()
{
    Section(tr("General Settings"), true);
    language = Combo();
    for (const QString& name : Languages::Names())
        language->addItem(name, name);
    // Selected before the connection is made; otherwise restoring a saved language would open the
    // restart dialog.
    SelectData(language, Settings().language);
    AddRow(tr("Language"), language);
    connect(language, &QComboBox::currentTextChanged, this, [this] { LanguageChosen(language->currentData().toString()); });
    continuePlayback = Check(tr("Continue Playback"), Settings().continuePlayback, QStringLiteral("pcont"),
                             [](bool on) { Settings().continuePlayback = on; });
    pauseOnFocus = Check(tr("Pause on Focus Lost"), Settings().pauseOnFocus, QStringLiteral("ppause"),
                         [](bool on) { Settings().pauseOnFocus = on; });
}

// Announces the change itself, as it does not go through StoreText. The dialog is there because a
// restart is needed: Later has no action attached, and Restart emits the signal of that name.
void SSettings::LanguageChosen(const QString& name)
{
    Settings().SetLanguage(name);
    emit Changed(QStringLiteral("plang"));
    auto* dialog = new WDialog(window());
    dialog->AddButton(tr("Later"), nullptr);
    dialog->AddButton(tr("Restart"), [this] { emit Restart(); });
    dialog->SetText(tr("Language Change Restart."), true);
}

// Unlike the other sections, this one connects its boxes before restoring the saved value.
// Selecting the stored start hour then runs FromChosen, which fills the end box and hands the
// window to the download list.
void SSettings::NightDownload()
{
    Section(tr("Night Download"));
    from = Combo();
    for (const int hour : NightWindow::FromHours())
        from->addItem(hour == NightWindow::Off ? tr("Off") : QString::number(hour), hour);
    till = Combo();
    // A placeholder, shown disabled until a start hour is chosen.
    till->addItem(tr("Off"), NightWindow::Off);
    till->setEnabled(false);
    AddRow(tr("From"), from);
    AddRow(tr("Till"), till);
    connect(from, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { FromChosen(from->currentData().toInt()); });
    connect(till, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        // An empty box has index -1 and no data, which would read as hour 0.
        if (till->currentIndex() >= 0)
            TillChosen(till->currentData().toInt());
    });
    const int stored = NightWindow::StoredFrom(Settings().nightFrom);
    // Off is the first entry and thus selected already, so no signal would come; the download list
    // has to be told directly.
    if (stored == NightWindow::Off) {
        windowStart = NightWindow::Off;
        downloads->SetWindow(NightWindow::Off, 0);
    } else {
        SelectData(from, stored);
    }
    auto* note = new QLabel(QStringLiteral("<div>") + tr("Dl Warn.") + QStringLiteral("</div>"), Content());
    note->setWordWrap(true);
    form->addRow(note);
}

// Rebuilds the end hours to follow the new start. For a start of 22 and a stored end of 7 the box
// offers 23 and 24, 23 is selected and stored, and the download list gets the window 22 to 23.
void SSettings::FromChosen(int hour)
{
    Settings().nightFrom = hour;
    StoreInt(QStringLiteral("dlfrom"), hour);
    till->setEnabled(hour != NightWindow::Off);
    // Leaves before the end hour is touched, so nightTill is kept and serves again when a start is
    // next chosen.
    if (hour == NightWindow::Off) {
        windowStart = NightWindow::Off;
        downloads->SetWindow(NightWindow::Off, 0);
        return;
    }
    // Clearing and refilling the box moves its current index. Unblocked, the first hour added
    // would reach TillChosen and be stored as the end, together with the previous windowStart. The
    // blocker lasts to the end of the method, so the selection below is silent too and the list
    // gets the window once.
    const QSignalBlocker quiet(till);
    const int end = NightWindow::Till(Settings().nightTill, hour);
    till->clear();
    for (const int choice : NightWindow::TillHours(hour))
        till->addItem(QString::number(choice), choice);
    // Stored even though the user did not pick it, because fitting it to the start may have
    // changed it.
    Settings().nightTill = end;
    StoreInt(QStringLiteral("dltill"), end);
    SelectData(till, end);
    windowStart = hour;
    downloads->SetWindow(hour, end);
}

// Relies on windowStart, which FromChosen has set by the time the end box is enabled.
void SSettings::TillChosen(int hour)
{
    Settings().nightTill = hour;
    StoreInt(QStringLiteral("dltill"), hour);
    downloads->SetWindow(windowStart, hour);
}

void SSettings::Network()
{
    Section(tr("Network Settings"));
    auto* row = new QWidget(Content());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    bufferLabel = new QLabel(row);
    // Wide enough for the longest value in the interface's language.
    bufferLabel->setFixedWidth(
        std::max(BufferLabelWidth, bufferLabel->fontMetrics().horizontalAdvance(BufferText(99)) + 2));
    buffer = new WSlider(1, 99, Settings().cache, row);
    buffer->setLayoutDirection(Qt::LeftToRight);
    buffer->setFocusPolicy(Qt::StrongFocus);
    buffer->setAccessibleName(tr("Buffer"));
    layout->addWidget(bufferLabel);
    layout->addWidget(buffer);
    form->addRow(row);
    // Called once by hand, since the connection is made only afterwards. It shows the slider's own
    // value rather than the raw setting.
    BufferMoved(buffer->value());
    connect(buffer, &QSlider::valueChanged, this, &SSettings::BufferMoved);
    // The label follows each step of a drag, but the value is stored once, on release.
    connect(buffer, &QSlider::sliderReleased, this, [this] {
        Settings().cache = buffer->value();
        StoreInt(QStringLiteral("pcache"), buffer->value());
    });
    lowComplexity = Check(tr("Download Low Complexity File"), Settings().lowComplexity, QStringLiteral("vlow"),
                          [](bool on) { Settings().lowComplexity = on; });
}

QString SSettings::BufferText(int megabytes) const
{
    return tr("Buffer") + QStringLiteral(" %1MB").arg(megabytes);
}

void SSettings::BufferMoved(int megabytes)
{
    bufferLabel->setText(BufferText(megabytes));
}

void SSettings::Video()
{
    Section(tr("Video Settings"));
    gpu = Check(tr("Render Video Using GPU"), Settings().gpu, QStringLiteral("vgpu"),
                [](bool on) { Settings().gpu = on; });
    auto* group = new QGroupBox(Content());
    group->setFlat(true);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    // 15 rather than 25 pixels apart, so that the three fit beside their
    // label in the side area's width.
    layout->setSpacing(15);
    quality = new QButtonGroup(group);
    const QString names[] = {tr("High"), tr("Medium"), tr("Low")};
    // The level is the button's id and also the stored value: 1 is High, 2 Medium and 3 Low. A
    // stored value outside these leaves all three unchecked.
    for (int level = 1; level <= 3; ++level) {
        auto* button = new QRadioButton(names[level - 1], group);
        // Never squeezed below its text: the row wraps instead.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        button->setChecked(level == Settings().quality);
        quality->addButton(button, level);
        layout->addWidget(button);
    }
    layout->addStretch();
    AddRow(tr("Quality"), group);
    connect(quality, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* button) {
                if (!button->isChecked())
                    return;
                Settings().quality = quality->id(button);
                StoreInt(QStringLiteral("vquality"), Settings().quality);
            });
}

void SSettings::Audio()
{
    Section(tr("Audio Settings"));
    device = Combo();
    // Keeps long device names from widening the box, and with it the pane.
    device->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    device->addItem(tr("Default Output Device"), DefaultDevice);
    for (const QAudioDeviceInfo& output : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
        // The realm names the Qt audio plugin that reported the device. Taking one realm keeps a
        // device from being listed once per plugin.
        if (output.realm() == QLatin1String("default"))
            device->addItem(output.deviceName(), output.deviceName());
    }
    // A saved device that is not present now leaves the default entry selected. The setting itself
    // stays as it was, because the connection comes later.
    SelectData(device, Settings().audioDevice);
    AddRow(tr("Device"), device);
    connect(device, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        Settings().audioDevice = device->currentData().toString();
        StoreText(QStringLiteral("adevice"), Settings().audioDevice);
    });

    sampleType = Combo();
    // These names are text, data and stored value in one, so they are not translated.
    for (const char* type : {"Auto", "Float", "Int16", "Int32", "UInt8"})
        sampleType->addItem(QLatin1String(type), QLatin1String(type));
    SelectData(sampleType, Settings().sampleType);
    AddRow(tr("Sample Type"), sampleType);
    connect(sampleType, &QComboBox::currentTextChanged, this, [this](const QString& type) {
        Settings().sampleType = type;
        StoreText(QStringLiteral("asample"), type);
    });

    sampleRate = Combo();
    // Auto is stored as rate 0.
    sampleRate->addItem(QStringLiteral("Auto"), 0);
    for (const int rate : {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000})
        sampleRate->addItem(QString::number(rate), rate);
    SelectData(sampleRate, Settings().sampleRate);
    AddRow(tr("Sample Rate"), sampleRate);
    connect(sampleRate, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        Settings().sampleRate = sampleRate->currentData().toInt();
        StoreInt(QStringLiteral("arate"), Settings().sampleRate);
    });

    // This setting and the next are numbers in the configuration: anything but 0 shows as checked,
    // and a click writes 1 or 0.
    mono = Check(tr("Mono Audio"), Settings().mono != 0, QStringLiteral("amono"),
                 [](bool on) { Settings().mono = on ? 1 : 0; });
    amplify = Check(tr("Amplify Audio"), Settings().amplify != 0, QStringLiteral("aamp"),
                    [](bool on) { Settings().amplify = on ? 1 : 0; });
}

void SSettings::Support()
{
    Section(tr("Support Settings"));
    auto* note = new QLabel(QStringLiteral("<div>") + tr("Log Note.") + QStringLiteral("</div>"), Content());
    note->setWordWrap(true);
    form->addRow(note);
    logFolder = new QPushButton(tr("Open Log Folder"), Content());
    // The style sheet below selects by this name, which confines the style to this button.
    logFolder->setObjectName(QStringLiteral("logFolder"));
    logFolder->setFlat(true);
    logFolder->setCursor(Qt::PointingHandCursor);
    logFolder->setStyleSheet(QStringLiteral("#logFolder {background: %1; color: %2; font-weight: bold; "
                                            "border-radius: 5px; padding-top: 3px; padding-bottom: 6px}")
                                 .arg(QLatin1String(Theme::ColorAccent), QLatin1String(Theme::ColorText)));
    form->addRow(logFolder);
    // The log lives beside the database, in the folder the running program owns.
    connect(logFolder, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(DatabaseFolder())); });
}

void SSettings::ResetButton()
{
    reset = new QPushButton(tr("Reset Database"), Content());
    reset->setObjectName(QStringLiteral("reset"));
    reset->setFlat(true);
    form->addRow(reset);
    // A click only asks. The signal goes out from the dialog's second button, while Cancel has no
    // action attached.
    connect(reset, &QPushButton::clicked, this, [this] {
        auto* dialog = new WDialog(window());
        dialog->AddButton(tr("Cancel"), nullptr);
        dialog->AddButton(QStringLiteral("Reset DB"), [this] { emit ResetDatabase(); });
        dialog->SetText(tr("Reset Database?"), true);
    });
}
