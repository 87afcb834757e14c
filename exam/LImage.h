#pragma once

#include <QLabel>

// A picture label that keeps the picture's aspect ratio at whatever width the
// layout gives it.
class LImage : public QLabel {
    Q_OBJECT

public:
    explicit LImage(QWidget* parent = nullptr);

    // Stores the picture's size, then shows it; a null pixmap forces no height.
    void Picture(const QPixmap& pixmap);
    QSize PictureSize() const { return {pictureWidth, pictureHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int pictureWidth = 0;
    int pictureHeight = 0;
};
