#pragma once

#include "library/WPane.h"

class BButton;
class QPushButton;

// What the side area shows while the library holds no course: a short
// explanation, the way to add a course, and the ways to the download list
// and the settings.
class SWelcome : public WPane {
    Q_OBJECT

public:
    explicit SWelcome(QWidget* parent = nullptr);

    QPushButton* AddButton() const { return add; }
    BButton* DownloadsButton() const { return downloads; }
    BButton* SettingsButton() const { return settings; }

signals:
    void AddCourse();
    void Downloads();
    void Settings();

private:
    QPushButton* add;
    BButton* downloads;
    BButton* settings;
};
