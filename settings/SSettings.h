/*
 * Declares the settings pane, which keeps pointers to its controls and offers them through
 * accessors. The controls are made once, by the section builders that the constructor calls, and
 * from then on their signals drive the private handlers. Those handlers store the values and emit
 * Changed.
 */
#pragma once

#include "library/WPane.h"

#include <functional>

class BButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class SDownloads;
class WSlider;

// The settings pane: five sections of controls, each writing its key to the
// configuration at once, and the database reset. The download list learns
// every change of the night window.
class SSettings : public WPane {
    Q_OBJECT

public:
    explicit SSettings(SDownloads* downloads, QWidget* parent = nullptr);

    // The accessors give out the controls themselves, not the settings; the pane goes on reacting
    // to whatever is done to them.
    QComboBox* Language() const { return language; }
    QCheckBox* ContinuePlayback() const { return continuePlayback; }
    QCheckBox* PauseOnFocus() const { return pauseOnFocus; }
    QComboBox* From() const { return from; }
    QComboBox* Till() const { return till; }
    WSlider* Buffer() const { return buffer; }
    QLabel* BufferLabel() const { return bufferLabel; }
    QCheckBox* LowComplexity() const { return lowComplexity; }
    QCheckBox* Gpu() const { return gpu; }
    QButtonGroup* Quality() const { return quality; }
    QComboBox* Device() const { return device; }
    QComboBox* SampleType() const { return sampleType; }
    QComboBox* SampleRate() const { return sampleRate; }
    QCheckBox* Mono() const { return mono; }
    QCheckBox* Amplify() const { return amplify; }
    QPushButton* LogFolder() const { return logFolder; }
    QPushButton* Reset() const { return reset; }
    BButton* HelpButton() const { return help; }
    // The start hour last handed to the download list, or NightWindow::Off.
    int WindowStart() const { return windowStart; }

signals:
    // A setting was stored (its configuration key).
    void Changed(const QString& key);
    // The user wants the new language now.
    void Restart();
    // The user confirmed deleting the database.
    void ResetDatabase();

private:
    // Each builder appends to the form, so each is meant to run once, in the order of the
    // sections.
    void General();
    void NightDownload();
    void Network();
    void Video();
    void Audio();
    void Support();
    void ResetButton();

    // Helpers of the builders: Combo only creates its box, whereas Section and Check also add
    // their row.
    QLabel* Section(const QString& title, bool first = false);
    QComboBox* Combo();
    // set puts the new state into the live configuration; key is what it is saved under.
    QCheckBox* Check(const QString& text, bool checked, const QString& key, std::function<void(bool)> set);
    void AddRow(const QString& label, QWidget* field);
    void SelectData(QComboBox* box, const QVariant& value);
    void StoreInt(const QString& key, int value);
    void StoreText(const QString& key, const QString& value);

    void LanguageChosen(const QString& name);
    void FromChosen(int hour);
    void TillChosen(int hour);
    QString BufferText(int megabytes) const;
    void BufferMoved(int megabytes);

    // Told of the night window already during construction, so it must be valid by then.
    SDownloads* downloads;
    // Kept because a change of the end hour has to pass on the start as well.
    int windowStart = -1;
    QFormLayout* form;
    QComboBox* language;
    QCheckBox* continuePlayback;
    QCheckBox* pauseOnFocus;
    QComboBox* from;
    QComboBox* till;
    WSlider* buffer;
    QLabel* bufferLabel;
    QCheckBox* lowComplexity;
    QCheckBox* gpu;
    QButtonGroup* quality;
    QComboBox* device;
    QComboBox* sampleType;
    QComboBox* sampleRate;
    QCheckBox* mono;
    QCheckBox* amplify;
    QPushButton* logFolder;
    QPushButton* reset;
    BButton* help;
};
