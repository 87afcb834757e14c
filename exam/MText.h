#pragma once

#include "exam/PictureFolder.h"

#include <QTextBrowser>
#include <QTextBlockFormat>
#include <QVector>

// A text item of a course over the player area: a centred title, the body
// with a comfortable line height, every picture on a centred line of its own
// scaled down to the viewer's width, kinetic scrolling. Web links open in the
// system browser; pictures come only from the course's picture folder.
class MText : public QTextBrowser {
    Q_OBJECT

public:
    explicit MText(QWidget* parent = nullptr);

    // The course's picture folder, the only place pictures are read from.
    void Folder(const QDir& folder);
    // Loads and shows a text item: its title and its HTML body.
    void Show(const QString& title, const QString& html);

    // Positions of the pictures in the shown document, in document order.
    const QVector<int>& Pictures() const { return pictures; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextDocument* NewDocument(const QString& html);
    void LoadPictures(QTextDocument* document);
    void SetApartPictures(QTextDocument* document);
    static QVector<int> PicturePositions(QTextDocument* document);
    void Rescale();
    void Follow(const QUrl& link);

    PictureFolder folder;
    QVector<int> pictures;
    QTextBlockFormat bodyFormat;
    QTextBlockFormat pictureFormat;
};
