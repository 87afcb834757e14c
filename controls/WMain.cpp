#include "controls/WMain.h"

#include "app/config/Config.h"
#include "controls/BButton.h"
#include "controls/WFoot.h"
#include "controls/WHead.h"
#include "controls/WLogo.h"
#include "errors/MError.h"
#include "exam/MExam.h"
#include "exam/MText.h"
#include "library/WMedia.h"
#include "library/WText.h"
#include "video/MImage.h"
#include "video/MLoad.h"
#include "video/MVideoC.h"
#include "video/MVideoG.h"
#include "video/VideoFit.h"

#include <initializer_list>

extern "C" {
#include <libavutil/frame.h>
}

WMain::WMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("main"));
    setMinimumSize(250, 197);
    // The main window's filter needs hover moves to count them as activity.
    setAttribute(Qt::WA_Hover);
    // One stop of the keyboard, where Space and the arrows are the player's.
    setFocusPolicy(Qt::TabFocus);
    logo = new WLogo(this);
    head = new WHead(this);
}

void WMain::Build()
{
    // Creation order is stacking order: later children cover earlier ones.
    still = new MImage(this);
    loading = new MLoad(this);
    exam = new MExam(this);
    text = new MText(this);
    side = new BButton(QStringLiteral("side_on"), tr("Toggle Sidebar"), 22, 34, 0, 0, this);
    side->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 0.4); border-radius: 3px"));
    error = new MError(this);
    foot = new WFoot(this);
    logo->raise();
    head->raise();
    built = true;
    Logo();
    ShowSidebarIcons();
    Arrange();
}

QWidget* WMain::VideoWidget() const
{
    return dynamic_cast<QWidget*>(video);
}

// Whatever showed goes, the logo too, so that whatever shows next is never
// covered by it.
void WMain::Clear()
{
    mediaMode = false;
    loading->Hide();
    for (QWidget* overlay : std::initializer_list<QWidget*>{error, exam, text, still, foot, side, logo})
        overlay->hide();
    if (video)
        video->Start(0, 0);
}

void WMain::Logo()
{
    Clear();
    logo->show();
}

void WMain::Picture()
{
    Clear();
    still->Show(coursePicture);
}

void WMain::Error(int kind, int code, const QString& message)
{
    Clear();
    error->Show(kind, code, message);
}

void WMain::Exam(WExam* item)
{
    Clear();
    side->show();
    exam->Show(item);
    Activity(true);
}

void WMain::Text(WText* item)
{
    Clear();
    side->show();
    text->Show(item->Row().title, item->Row().html);
    Activity(true);
}

void WMain::Loading(double progress, const QString& status)
{
    logo->hide();
    error->hide();
    loading->Progress(progress, status);
}

void WMain::Started(WMedia* item, int width, int height)
{
    Start(item ? item->Row().media : MediaItem(), width, height);
}

void WMain::Start(const MediaItem& item, int width, int height)
{
    mediaMode = true;
    videoWidth = item.audio ? 0 : width;
    videoHeight = item.audio ? 0 : height;
    foot->Load(item);
    loading->Hide();
    still->hide();
    logo->hide();
    if (!video)
        MakeSurface();
    // An audio item shows a picture instead, and the last video's frame goes.
    video->Start(videoWidth, videoHeight);
    if (item.audio)
        still->Show(item.image.isEmpty() ? coursePicture : item.image);
    autoHide.Reset();
    foot->show();
    if (head->isHidden()) {
        head->show();
        setCursor(Qt::ArrowCursor);
    }
    Arrange();
}

void WMain::Paint(AVFrame* frame)
{
    if (video)
        video->Frame(frame);
    else
        av_frame_free(&frame);
    // The first picture ends the loading display.
    loading->Hide();
}

void WMain::Course(const QDir& folder, const QString& picture)
{
    loading->Hide();
    exam->Folder(folder);
    still->Folder(folder);
    text->Folder(folder);
    coursePicture = picture;
    still->Show(picture);
    MakeSurface();
}

// A new surface only when the drawing settings changed since the current
// one was made.
void WMain::MakeSurface()
{
    const Config& config = Config::Get();
    if (video && config.gpu == surfaceGpu && config.hardware == surfaceHardware && config.quality == surfaceQuality)
        return;
    delete VideoWidget();
    QWidget* surface;
    if (config.gpu) {
        auto* gpu = new MVideoG(this);
        video = gpu;
        surface = gpu;
    } else {
        auto* cpu = new MVideoC(this);
        video = cpu;
        surface = cpu;
    }
    surface->lower();
    video->Start(0, 0);
    surfaceGpu = config.gpu;
    surfaceHardware = config.hardware;
    surfaceQuality = config.quality;
    Arrange();
}

void WMain::SurfaceSettingsChanged()
{
    if (video)
        MakeSurface();
}

void WMain::Activity(bool active)
{
    if (!built)
        return;
    if (const std::optional<bool> shown = autoHide.Tick(active))
        SetBarsShown(*shown);
}

void WMain::SetBarsShown(bool shown)
{
    foot->setVisible(mediaMode && shown);
    if (head->isHidden() != shown)
        return;
    head->setVisible(shown);
    // In full screen the pointer goes with the bars.
    setCursor(window()->isFullScreen() && !shown ? Qt::BlankCursor : Qt::ArrowCursor);
}

void WMain::Sidebar(bool shown)
{
    sidebarShown = shown;
    if (built)
        ShowSidebarIcons();
}

void WMain::SidebarBelow(bool below)
{
    sidebarBelow = below;
    if (built)
        ShowSidebarIcons();
}

QString WMain::SidebarIcon(bool shown, bool below)
{
    if (!shown)
        return BButton::IconPath(QStringLiteral("side"));
    return BButton::IconPath(below ? QStringLiteral("side_on_v") : QStringLiteral("side_on"));
}

void WMain::ShowSidebarIcons()
{
    const QIcon icon(SidebarIcon(sidebarShown, sidebarBelow));
    side->setIcon(icon);
    foot->SideButton()->setIcon(icon);
}

void WMain::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void WMain::Arrange()
{
    const int W = width();
    const int H = height();
    logo->setFixedSize(W, H);
    head->setFixedWidth(W);
    if (!built)
        return;
    if (video) {
        const QRect picture = FitVideo(size(), QSize(videoWidth, videoHeight));
        video->Place(picture.topLeft(), picture.size());
    }
    for (QWidget* overlay : std::initializer_list<QWidget*>{loading, still, error}) {
        overlay->move(0, 0);
        overlay->setFixedSize(W, H);
    }
    // Nothing plays under an exam or a text, so the header never hides from
    // them: their pages start below the header instead of under its buttons.
    for (QWidget* page : std::initializer_list<QWidget*>{exam, text}) {
        page->move(0, head->height());
        page->setFixedSize(W, H - head->height());
    }
    side->move(W - 48, H - 48);
    foot->move(0, H - foot->height());
    foot->setFixedWidth(W);
}
