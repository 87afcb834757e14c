#pragma once

#include "controls/AutoHide.h"
#include "library/MediaItem.h"

#include <QDir>
#include <QWidget>

class BButton;
class MError;
class MExam;
class MImage;
class MLoad;
class MText;
class MVideo;
class WExam;
class WFoot;
class WHead;
class WLogo;
class WMedia;
class WText;
struct AVFrame;

// The player area: where media play and where texts, exams, pictures, errors
// and the logo are shown. It has no layout: it stacks its children by hand,
// keeps exactly one of them on show, letter-boxes the video picture and hides
// header and footer after three idle seconds. The main window calls its
// operations and reaches its bars through the accessors.
class WMain : public QWidget {
    Q_OBJECT

public:
    explicit WMain(QWidget* parent = nullptr);

    // Creates the overlays; called once the main window has made its sidebar.
    void Build();

    void Clear();
    void Logo();
    void Picture();
    void Error(int kind, int code, const QString& text);
    void Exam(WExam* exam);
    void Text(WText* item);
    void Loading(double progress, const QString& text);
    void Started(WMedia* item, int width, int height);
    // Takes ownership of frame.
    void Paint(AVFrame* frame);
    // A course was opened: its picture folder and the name of its picture.
    void Course(const QDir& folder, const QString& picture);
    void Activity(bool active);
    // The drawing settings changed: the surface is made anew to match them
    // (nothing before the first course has made one).
    void SurfaceSettingsChanged();
    void Sidebar(bool shown);
    void SidebarBelow(bool below);

    // The sidebar button's icon for that sidebar state.
    static QString SidebarIcon(bool shown, bool below);

    WHead* Head() const { return head; }
    WFoot* Foot() const { return foot; }
    MError* ErrorOverlay() const { return error; }
    BButton* SideButton() const { return side; }
    MLoad* LoadingOverlay() const { return loading; }
    MExam* ExamOverlay() const { return exam; }
    MText* TextView() const { return text; }
    MImage* Still() const { return still; }
    WLogo* LogoView() const { return logo; }
    // The video surface; none before the first course.
    MVideo* Video() const { return video; }
    QWidget* VideoWidget() const;
    bool MediaMode() const { return mediaMode; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Start(const MediaItem& item, int width, int height);
    void MakeSurface();
    void ShowSidebarIcons();
    void Arrange();
    void SetBarsShown(bool shown);

    bool built = false;
    bool sidebarBelow = false;
    bool sidebarShown = true;
    bool surfaceGpu = false;
    bool surfaceHardware = false;
    int surfaceQuality = 0;
    bool mediaMode = false;
    int videoWidth = 1280;
    int videoHeight = 720;
    AutoHide autoHide;
    QString coursePicture;

    MVideo* video = nullptr;
    WLogo* logo;
    WHead* head;
    MImage* still = nullptr;
    MLoad* loading = nullptr;
    MExam* exam = nullptr;
    MText* text = nullptr;
    BButton* side = nullptr;
    MError* error = nullptr;
    WFoot* foot = nullptr;
};
