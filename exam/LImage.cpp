/*
 * Stretches the pixmap over the label and refits the height on each resize: a 400 by 200 picture
 * at width 300 becomes 150 high.
 */
#include "exam/LImage.h"

#include <QPixmap>

LImage::LImage(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
    setMinimumSize(1, 1);
}

void LImage::Picture(const QPixmap& pixmap)
{
    pictureWidth = pixmap.width();
    pictureHeight = pixmap.height();
    setPixmap(pixmap);
}

void LImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (pictureWidth != 0)
        setFixedHeight(width() * pictureHeight / pictureWidth);
}
