#pragma once

#include <QWidget>

class BButton;
class QHBoxLayout;
class QLabel;
class WLoad;

// A row of the download list: delete button, folder button, name, percent,
// spinner while the file is fetched and an error icon after a failure.
// Enter opens the folder, Delete removes the row, as the buttons do; the
// percent is what assistive technology reads as the row's value.
class WDownload : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int percent READ PercentDone)

public:
    WDownload(qint64 id, const QString& name, QWidget* parent = nullptr);

    qint64 Id() const { return id; }
    int Status() const { return status; }
    // 0 shows the spinner spinning, 1 hides it; either hides the error icon.
    void SetSpinner(int value);
    void SetStatus(int status, int detail);
    void SetPercent(int percent);
    int PercentDone() const { return done; }

    QLabel* Name() const { return name; }
    QLabel* Percent() const { return percent; }
    WLoad* Spinner() const { return spinner; }
    QLabel* ErrorIcon() const { return errorIcon; }
    BButton* DeleteButton() const { return remove; }
    BButton* FolderButton() const { return folder; }

signals:
    void Delete(qint64 id);
    void OpenFolder(qint64 id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 id;
    int status = 0;
    int done = 0;
    QHBoxLayout* layout;
    BButton* remove;
    BButton* folder;
    QLabel* name;
    QLabel* percent;
    WLoad* spinner = nullptr;
    QLabel* errorIcon = nullptr;
};
