#pragma once

#include <QDir>
#include <QFrame>
#include <QPixmap>

// A still picture filling the player area: the course picture when nothing
// plays, or an audio item's picture. The sharp picture sits in a centred
// square over an enlarged, blurred and dimmed copy of itself that covers the
// whole view.
class MImage : public QFrame {
    Q_OBJECT

public:
    explicit MImage(QWidget* parent = nullptr);

    // The course's storage folder, where picture names are looked up.
    void Folder(const QDir& directory);
    // Shows the named picture, or hides the view when the name is empty or
    // the file cannot be read.
    void Show(const QString& name);

    // Where the blurred copy is drawn in a view of that size.
    static QRect BackdropArea(const QSize& view);
    // The square the sharp picture is stretched into in a view of that size.
    static QRect PictureArea(const QSize& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDir folder;
    QPixmap picture;
    QPixmap backdrop;
};
