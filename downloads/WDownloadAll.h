#pragma once

#include "library/DownloadPlan.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QRadioButton;
class WDialog;

// The body of the "Download All" question: what it is about, how many
// files that is and how much is still to fetch, the free space of the
// course folder's drive, the quality to fetch where items have a
// low-quality file, and, when the drive is short of room, that it is, with
// both figures. It shows what it is given and tells which quality is picked.
class WDownloadAll : public QWidget {
    Q_OBJECT

public:
    // hasLow: whether to offer the quality; low: the quality picked at first.
    WDownloadAll(const QString& title, bool hasLow, bool low, QWidget* parent = nullptr);

    // Opens the question over parent without waiting: the plan's figures
    // for the quality picked (at first low), kept up as another is picked,
    // and its button only while the plan can be added. Confirming hands the
    // quality picked to confirmed.
    static WDialog* Ask(QWidget* parent, std::shared_ptr<const DownloadPlan> plan, DownloadPlan::Listed listed,
                        bool low, std::function<void(bool low)> confirmed);

    bool Low() const { return low; }
    void Show(const DownloadPlan::Result& result);
    // The message of a plan that cannot be added (nothing to add, no
    // folder, or no room); empty when it can.
    static QString Refusal(const DownloadPlan::Result& result);

    QLabel* Text() const { return text; }
    QRadioButton* NormalButton() const { return normal; }
    QRadioButton* LowButton() const { return lowButton; }

signals:
    void QualityChanged(bool low);

private:
    QString title;
    bool low;
    QLabel* text;
    QRadioButton* normal = nullptr;
    QRadioButton* lowButton = nullptr;
};
