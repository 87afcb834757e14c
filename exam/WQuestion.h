#pragma once

#include <QByteArray>
#include <QDir>
#include <QWidget>

class QButtonGroup;
class QJsonObject;
class QLabel;
class LImage;
class PictureFolder;

// One question of an exam: its numbered text, an optional picture and its
// options with radio buttons in a shuffled two-column grid. Option 0 of the
// question's "opts" is the right one; its label is named "answer" so the
// exam page can colour the right answers.
class WQuestion : public QWidget {
    Q_OBJECT

public:
    // Pictures are looked up in folder by plain file name only; pictures
    // named in the texts come from there too.
    WQuestion(int number, const QJsonObject& question, const QDir& folder, QWidget* parent = nullptr);

    // 12 bytes from "_id"; empty when it is no valid identifier.
    const QByteArray& Id() const { return id; }
    // Index in "opts" of the chosen option, -1 when none is chosen.
    int Chosen() const;
    void Clear();
    // Chooses an option as if it had been clicked; an index without an
    // option chooses nothing.
    void Choose(int option);
    // Keeps the choice as it is: the options no longer react.
    void Lock(bool on);
    int Options() const;
    QButtonGroup* Group() const { return group; }
    // The picture, or none when the question has none or it cannot be read.
    LImage* Image() const { return image; }
    // What stands in for a picture the question names that is not on the
    // disk (yet) or cannot be read; none otherwise.
    QLabel* MissingPicture() const { return missing; }
    // Looks for a missing picture again: shown in place of its stand-in
    // once it is there.
    void ReloadPicture();

private:
    void AddOptions(const QJsonArray& options, const PictureFolder& pictures);
    void ShowPicture();

    QByteArray id;
    QDir folder;
    QString pictureName;
    QButtonGroup* group;
    LImage* image = nullptr;
    QLabel* missing = nullptr;
};
