#pragma once

#include "library/TreeRow.h"

#include <QWidget>

class BButton;
class QGraphicsOpacityEffect;
class QLabel;

// The clickable heading of a segment: its title, how many of its items are
// done, a button that asks to download all its media items (for a segment
// that has any), and an arrow that shows whether the segment is open. It
// cannot be clicked (nor opened with Enter) while the segment holds the
// current item. To the keyboard and to assistive technology it is a node
// of the content tree that tells whether it is open.
class WSegHead : public QWidget, public TreeRow {
    Q_OBJECT

public:
    WSegHead(const QString& name, QWidget* parent = nullptr);

    void SetArrow(bool open);
    // "<done> of <total>" items of the segment.
    void SetCount(int done, int total);
    // Offers "Download All" (a segment with media items).
    void OfferDownload(bool on);
    bool Clickable() const { return clickable; }
    // Off dims the arrow: the segment stays open while it holds the current item.
    void SetClickable(bool on);
    QLabel* Name() const { return name; }
    QLabel* Arrow() const { return arrow; }
    QLabel* Count() const { return count; }
    BButton* DownloadButton() const { return download; }
    double ArrowOpacity() const;
    bool IsOpen() const { return open; }

    QWidget* Inward() override;
    QWidget* Outward() override;

signals:
    void Clicked();
    void DownloadAll();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* name;
    QLabel* count;
    BButton* download;
    QLabel* arrow;
    QGraphicsOpacityEffect* fade;
    bool clickable = true;
    bool open = false;
};
