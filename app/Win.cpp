#include "app/Win.h"

#include "app/KeyRouter.h"
#include "app/WinRules.h"
#include "app/config/Config.h"
#include "app/look/AccessRoles.h"
#include "app/look/Elision.h"
#include "app/look/Icons.h"
#include "app/look/WFocus.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "controls/PlaybackRate.h"
#include "controls/WFoot.h"
#include "controls/WGain.h"
#include "controls/WHead.h"
#include "controls/WMain.h"
#include "controls/WRate.h"
#include "controls/WSlider.h"
#include "downloads/ReleaseWait.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownloadAll.h"
#include "errors/MError.h"
#include "errors/SupportLog.h"
#include "errors/WNotice.h"
#include "exam/ExamRules.h"
#include "exam/MExam.h"
#include "exam/MText.h"
#include "library/CourseFiles.h"
#include "library/CourseLink.h"
#include "library/CourseRemoval.h"
#include "library/DeleteFailure.h"
#include "library/DownloadPlan.h"
#include "library/SCourse.h"
#include "library/WContent.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "library/WText.h"
#include "net/BuildSettings.h"
#include "net/CourseImages.h"
#include "net/CourseRefresh.h"
#include "net/ExamCheck.h"
#include "net/RequestLog.h"
#include "net/ServerAddress.h"
#include "net/VersionCheck.h"
#include "platform/Platform.h"
#include "playback/Decoder.h"
#include "store/Database.h"
#include "store/ProgressStore.h"
#include "store/UserStates.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QSqlError>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <utility>

namespace {
constexpr int GripSize = 16;
constexpr int TransferTimeoutMs = 60000;

Config& Settings()
{
    return Config::Get();
}
}  // namespace

Win::Win()
{
    // Before the side area, whose screens send requests as they are built.
    RequestLog::Watch(network);
    hide();
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setWindowModality(Qt::NonModal);
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::ClickFocus);
    setLayoutDirection(Qt::LeftToRight);
    setMinimumSize(352, 198);
    resize(900, 600);
    setAcceptDrops(true);

    Elision::Elide(QString());
    AccessRoles::Install();

    grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    main = new WMain(this);
    grid->addWidget(main, 0, 0);
    side = new WSide(network, this);
    Arrange();
    grip = new QSizeGrip(this);
    grip->setFixedSize(GripSize, GripSize);

    show();
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();

    Icons::Load();
    side->Build();
    main->Build();

    decoder = std::make_unique<Decoder>();
    qRegisterMetaType<WMedia*>("WMedia*");
    ConnectDecoder();
    ResizeDecoder(main->size());
    // Moved to a screen of another ratio, the picture is scaled for that one.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { ResizeDecoder(main->size()); });
    main->installEventFilter(this);
    new KeyRouter(this, [this](int key) { Key(key); });
    new WFocus(this);
    ConnectControls();
    ConnectSide();

    network.setTransferTimeout(TransferTimeoutMs);
    network.setAutoDeleteReplies(true);

    reports.ResendUploads();
    VersionCheck::Check(network, [this](int kind) {
        if (kind != 0)
            ShowNotice({kind, 0, QString()});
    });

    platform = new Platform(this);
    connect(platform, &Platform::PlayRequested, this, &Win::Play);
    timer = startTimer(1000, Qt::CoarseTimer);
    setCursor(Qt::ArrowCursor);
    // Before any link of this start: an exam left running goes on first.
    ResumeAttempt();
}

Win::~Win()
{
    // Answers still on their way must not reach a window that is going.
    for (QNetworkReply* reply : network.findChildren<QNetworkReply*>())
        reply->disconnect();
    decoder.reset();
}

WContent* Win::CurrentItem() const
{
    return state.MediaShown() && state.Now() == WinState::Screen::MediaFailed ? nullptr : RowOf(state.Current());
}

WMedia* Win::CurrentMedia() const
{
    return state.MediaShown() ? static_cast<WMedia*>(RowOf(state.Current())) : nullptr;
}

WExam* Win::Gate() const
{
    return static_cast<WExam*>(RowOf(state.Gate()));
}

WContent* Win::RowOf(const std::optional<WinState::Item>& item) const
{
    SCourse* course = side->Course();
    if (!item || !course || !state.CourseOpen() || item->row < 0 || item->row >= course->RowCount())
        return nullptr;
    WContent* row = course->Row(item->row);
    return row->Row().id == item->id ? row : nullptr;
}

WinState::Item Win::ItemOf(const WContent* row)
{
    return {row->Row().id, row->Row().number - 1};
}

void Win::ConnectDecoder()
{
    Decoder* engine = decoder.get();
    connect(engine, &Decoder::Paint, main, &WMain::Paint);
    connect(engine, &Decoder::Loading, this, &Win::Loading);
    connect(engine, &Decoder::Error, this, &Win::Failed);
    connect(engine, &Decoder::Started, this, &Win::Started);
    connect(engine, &Decoder::Downloading, this, &Win::Downloading);
    connect(engine, &Decoder::Playing, this, &Win::Playing);
}

void Win::ConnectControls()
{
    WHead* head = main->Head();
    connect(head->PinButton(), &QPushButton::clicked, this, &Win::ToggleOnTop);
    connect(head->NormalizeButton(), &QPushButton::clicked, this, &QWidget::showNormal);
    connect(head->FullScreenButton(), &QPushButton::clicked, this, &QWidget::showFullScreen);
    connect(head->MinimizeButton(), &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(head->MaximizeButton(), &QPushButton::clicked, this, &QWidget::showMaximized);
    connect(head->ExitButton(), &QPushButton::clicked, this, &QWidget::close);

    WFoot* foot = main->Foot();
    connect(foot->PlayButton(), &QPushButton::clicked, this, [this] { Play(-1); });
    connect(foot->Seek(), &QSlider::valueChanged, this, [this](int second) { decoder->Seek(second, 0); });
    connect(foot, &WFoot::Scrubbed, this, &Win::Scrub);
    connect(foot->Gain()->Slider(), &QSlider::valueChanged, this, &Win::Gain);
    foot->Gain()->Step(Settings().gain, false);
    // A stored volume equal to the slider's first value moves nothing; the
    // decoder still has to play at the volume the slider shows.
    Gain(foot->Gain()->Slider()->value());
    connect(foot->Rate()->Slider(), &QSlider::valueChanged, this, &Win::Rate);
    foot->Rate()->Step(Settings().rateStep, false);
    connect(foot->SideButton(), &QPushButton::clicked, this, &Win::ToggleSide);
    connect(main->SideButton(), &QPushButton::clicked, this, &Win::ToggleSide);

    MError* error = main->ErrorOverlay();
    connect(error->RetryButton(), &QPushButton::clicked, this, [this] { Activate(CurrentMedia()); });
    connect(error->RedownloadButton(), &QPushButton::clicked, this, [this] {
        const QPointer<WMedia> item = CurrentMedia();
        DeleteFiles(item);
        Activate(item);
    });
    connect(error->ExamButton(), &QPushButton::clicked, this, [this] { Activate(Gate()); });
    connect(error->SupportButton(), &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl(ServerAddress::Support(state.Lid(), state.Cid()))); });

    MExam* exam = main->ExamOverlay();
    connect(exam, &MExam::Checking, this, &Win::CheckExam, Qt::DirectConnection);
    connect(exam, &MExam::Running, this, &Win::ExamRunning);
    connect(exam, &MExam::Done, this, &Win::ExamDone);
}

void Win::ConnectSide()
{
    connect(side, &WSide::Open, this, [this](const QByteArray& library, const QByteArray& course) {
        Course(library, course);
    });
    connect(side, &WSide::Continue, this, [this](const QByteArray& library, const QByteArray& course) {
        Course(library, course, true);
    });
    connect(side, &WSide::LinkGiven, this, &Win::OpenLink);
    // The course a link added is opened right after its check ends; a link
    // kept meanwhile waits until that opening has ended too.
    connect(side, &WSide::Adding, this, [this](bool busy) {
        if (!busy)
            QMetaObject::invokeMethod(this, &Win::OpenPendingLink, Qt::QueuedConnection);
    });
    connect(side, &WSide::CloseCourse, this, &Win::CloseCourse);
    connect(side, &WSide::Activate, this, &Win::Activate);
    connect(side, &WSide::AddDownload, this, &Win::AddDownload);
    connect(side, &WSide::DownloadAll, this, [this](const QByteArray& library, const QByteArray& course) {
        DownloadAll(library, course, DownloadPlan::WholeCourse);
    });
    // The open course's screen asks for its own course, and only while it is open.
    connect(side, &WSide::DownloadOpen, this, [this](int segment) {
        if (state.CourseOpen())
            DownloadAll(state.Lid(), state.Cid(), segment);
    });
    connect(side, &WSide::DeleteFiles, this, &Win::DeleteFiles);
    connect(side, &WSide::DeleteCourseFiles, this, &Win::DeleteCourseFiles);
    connect(side, &WSide::DeleteCourse, this, &Win::DeleteCourse);
    connect(side, &WSide::ChangeStorage, this, &Win::ChangeStorage);
    connect(side, &WSide::Logo, main, &WMain::Logo);
    connect(side, &WSide::DbFailed, this, &Win::DbError);
    connect(side, &WSide::SettingChanged, this, &Win::SettingChanged);
    connect(side, &WSide::Restart, this, &Win::Restart);
    connect(side, &WSide::ResetDatabase, this, &Win::ResetData);
}

void Win::ResizeDecoder(const QSize& size)
{
    // The window's own ratio: it may be on a screen other than the first.
    const qreal ratio = main->devicePixelRatioF();
    decoder->Resize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
}

// ---------------------------------------------------------------- arrangement

void Win::Arrange()
{
    const int narrowNow = WinRules::Narrow(width()) ? 1 : 0;
    // The side area takes all the room it is given: below the player, the
    // player keeps its own share.
    grid->setRowMinimumHeight(0, narrowNow == 1 ? WinRules::PlayerHeight(width(), height()) : 0);
    if (narrowNow == narrow)
        return;
    narrow = narrowNow;
    main->SidebarBelow(narrow == 1);
    side->setFixedWidth(WinRules::SideWidth(narrow == 1));
    grid->removeWidget(side);
    if (narrow == 1)
        grid->addWidget(side, 1, 0);
    else
        grid->addWidget(side, 0, 1);
}

void Win::ToggleSide()
{
    side->setVisible(side->isHidden());
    main->Sidebar(side->isVisible());
}

// ---------------------------------------------------------------- player

bool Win::Play(int mode)
{
    if (!decoder)
        return false;
    main->Activity(true);
    const bool was = playing;
    playing = decoder->Toggle(mode);
    state.Played(state.Play(), playing);
    if (was && !playing)
        KeepProgress();
    main->Foot()->Playing(playing);
    ReportState();
    return playing;
}

// The desktop hears what plays: its media controls show it, and it decides
// how awake the computer stays.
void Win::ReportState()
{
    const WMedia* media = state.Plays(state.Current() ? state.Current()->id : QByteArray()) ? CurrentMedia() : nullptr;
    const MediaKind kind = !media ? MediaKind::None : media->Row().media.audio ? MediaKind::Audio : MediaKind::Video;
    if (platform)
        platform->State(playing && media, kind, media ? media->Row().title : QString());
}

void Win::Rate(int step)
{
    Settings().rateStep = step;
    decoder->Rate(PlaybackRate::Rate(step));
    main->Foot()->Rate()->Badge(step);
    if (WinRules::RateNotice(step, Settings().rateNoticeSeen))
        ShowRateNotice();
}

void Win::ShowRateNotice()
{
    auto* dialog = new WDialog(this);
    dialog->AddButton(tr("Understand"), [] {
        Settings().rateNoticeSeen = true;
        Settings().SaveInt(QStringLiteral("pratea"), 1);
    });
    dialog->SetText(tr("Rate Computation."), true);
}

void Win::Gain(int percent)
{
    Settings().gain = percent;
    decoder->Gain(percent / 100.0);
}

// Reports of the decoder count only while their play is the current one:
// those of a play left a moment ago may still be on their way.
void Win::Started(WMedia*, int width, int height, quint64 play)
{
    if (state.IsPlay(play))
        main->Started(CurrentMedia(), width, height);
}

void Win::Loading(double fraction, const QString& status, quint64 play)
{
    if (state.IsPlay(play))
        main->Loading(fraction, status);
}

void Win::Downloading(int seconds, quint64 play)
{
    if (state.IsPlay(play))
        main->Foot()->Seek()->Available(seconds);
}

// The picture follows the dragged seek handle from key frame to key frame;
// sound alone has nothing to show on the way and seeks once, when let go.
void Win::Scrub(int second, bool exact)
{
    const WMedia* media = CurrentMedia();
    if (!state.MediaShown() || !media || (!exact && media->Row().media.audio))
        return;
    decoder->Seek(second, 0, exact);
}

void Win::Playing(int second, bool afterSeek, quint64 play)
{
    if (!state.IsPlay(play))
        return;
    if (second == -1 || second == -2) {
        Play(second == -1 ? 1 : 0);
        side->show();
        main->Sidebar(true);
        return;
    }
    if (second < 0)
        return;
    viewing.Report(second, afterSeek);
    main->Foot()->Position(second);
    if (progress.Due(viewing))
        KeepProgress();
}

// The item stops where it failed (its position and what was watched are
// kept) and stays the one that "Retry" and "Redownload" mean.
void Win::Failed(int kind, int code, const QString& text, quint64 play)
{
    if (!state.IsPlay(play))
        return;
    Play(0);
    if (WContent* row = RowOf(state.Current()))
        row->SetCurrent(false);
    StopMedia(state.Current()->id, false);
    state.Failed(play);
    ReportState();
    side->show();
    main->Sidebar(true);
    main->Error(kind, code, text);
}

void Win::Perform(Command command)
{
    switch (command) {
    case Command::None:
        break;
    case Command::TogglePlay:
        Play(-1);
        break;
    case Command::RateDown:
        main->Foot()->Rate()->Step(-1, true);
        break;
    case Command::RateUp:
        main->Foot()->Rate()->Step(1, true);
        break;
    case Command::LeaveFullScreen:
        if (isFullScreen())
            showNormal();
        break;
    case Command::ToggleFullScreen:
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
        break;
    case Command::SeekBack:
        if (state.MediaShown())
            decoder->Seek(viewing.Position() - InputTable::SeekStep, 1);
        break;
    case Command::SeekForward:
        if (state.MediaShown())
            decoder->Seek(viewing.Position() + InputTable::SeekStep, 16);
        break;
    case Command::VolumeUp:
        main->Foot()->Gain()->Step(1, true);
        break;
    case Command::VolumeDown:
        main->Foot()->Gain()->Step(-1, true);
        break;
    }
}

void Win::AddDownload(WMedia* item, int variant)
{
    if (!item)
        return;
    const MediaItem& media = item->Row().media;
    const int low = variant == 1 ? 1 : 0;
    if (side->Downloads()->Add(state.Lid(), state.Cid(), media.id, low == 1, media.size[low], item->Row().title)
        == DownloadQueue::Outcome::Listed)
        Tell(tr("In List %1.").arg(item->Row().title.toHtmlEscaped()));
}

void Win::DownloadAll(const QByteArray& lid, const QByteArray& cid, int segment)
{
    if (ExamActive())
        return;
    // A question answered a moment ago is closed but not yet deleted.
    if (downloadQuestion && downloadQuestion->isVisible()) {
        downloadQuestion->raise();
        return;
    }
    std::optional<DownloadPlan> stored = DownloadPlan::Stored(lid, cid, segment);
    if (!stored)
        return;
    const auto plan = std::make_shared<const DownloadPlan>(std::move(*stored));
    DownloadQueue& queue = side->Downloads()->Queue();
    downloadQuestion = WDownloadAll::Ask(
        this, plan, [&queue, lid, cid](const QByteArray& mid) { return queue.Listed(lid, cid, mid); },
        Settings().lowComplexity, [this, lid, cid, plan](bool low) { AddAll(lid, cid, *plan, low); });
}

// What the question showed is looked at again: the list, the files and the
// drive may have changed while it was open. Nothing is added without room.
void Win::AddAll(const QByteArray& lid, const QByteArray& cid, const DownloadPlan& plan, bool low)
{
    // The course may have left the library meanwhile.
    if (!CourseStore::Find(lid, cid))
        return;
    DownloadQueue& queue = side->Downloads()->Queue();
    const DownloadPlan::Result result =
        plan.For(low, [&queue, &lid, &cid](const QByteArray& mid) { return queue.Listed(lid, cid, mid); });
    const QString refusal = WDownloadAll::Refusal(result);
    if (!refusal.isEmpty()) {
        Tell(refusal);
        return;
    }
    queue.AddAll(DownloadPlan::Rows(result, lid, cid));
}

void Win::Tell(const QString& message)
{
    auto* dialog = new WDialog(this);
    dialog->AddButton(QCoreApplication::translate("WDialog", "Close"), nullptr);
    dialog->SetText(message, true);
}

bool Win::DbError(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    SupportLog::Write(QStringLiteral("database error shown: type %1, %2")
                          .arg(int(error.type()))
                          .arg(SupportLog::Scrub(error.text())));
    auto* dialog = new WDialog(this);
    dialog->AddButton(tr("Reset APP"), [] { ResetDatabase(); });
    dialog->SetText(tr("DB %1 Error.").arg(int(error.type())) + QStringLiteral("<br>") + error.text().toHtmlEscaped(), true);
    return true;
}

// ---------------------------------------------------------------- window events

bool Win::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
        if (static_cast<QTimerEvent*>(event)->timerId() != timer)
            break;
        setAttribute(Qt::WA_Mapped);
        if (playing)
            main->Activity(false);
        return true;
    case QEvent::MouseButtonRelease: {
        const Command command = InputTable::ForRelease(static_cast<QMouseEvent*>(event)->button(), false);
        if (command == Command::None)
            break;
        Perform(command);
        return true;
    }
    case QEvent::KeyPress:
        if (Key(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    case QEvent::Resize:
        grip->move(width() - grip->width(), height() - grip->height());
        grip->raise();
        Arrange();
        return true;
    case QEvent::Close:
        event->ignore();
        Close();
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (Settings().pauseOnFocus)
            Play(event->type() == QEvent::WindowActivate ? 1 : 0);
        return true;
    case QEvent::WindowStateChange:
        ShowWindowState();
        return true;
    default:
        break;
    }
    return QFrame::event(event);
}

bool Win::Key(int key)
{
    main->Activity(true);
    const Command command = InputTable::ForKey(key);
    if (command == Command::None)
        return false;
    Perform(command);
    return true;
}

void Win::ShowWindowState()
{
    main->Head()->WindowState(isMaximized(), isFullScreen());
    main->Activity(true);
}

// The orderly end: the item stops (its position saved and its report queued,
// not sent), the decoder thread ends, rate and volume are kept.
void Win::Close()
{
    if (closed || ExamActive())
        return;
    closed = true;
    hide();
    QCoreApplication::processEvents();
    StopItem(true, true);
    Settings().SaveInt(QStringLiteral("prate"), Settings().rateStep);
    Settings().SaveInt(QStringLiteral("pgain"), Settings().gain);
    QCoreApplication::quit();
}

bool Win::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != main)
        return QFrame::eventFilter(watched, event);
    return PlayerEvent(event);
}

// The player area: dragging moves the window, a double click plays or pauses,
// the wheel sets the volume.
bool Win::PlayerEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            dragging = false;
        } else if (!isFullScreen()) {
            dragPosition = mouse->globalPos();
            dragging = true;
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        dragging = false;
        Perform(InputTable::ForRelease(static_cast<QMouseEvent*>(event)->button(), true));
        return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Play(-1);
        return true;
    case QEvent::MouseMove:
        if (dragging) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPos();
            move(pos() + now - dragPosition);
            dragPosition = now;
        }
        return true;
    case QEvent::Resize:
        ResizeDecoder(static_cast<QResizeEvent*>(event)->size());
        return false;
    case QEvent::Wheel:
        // What a text or an exam page did not scroll (it was at its end)
        // lands here too; it must not change the volume unseen.
        if (main->TextView()->isHidden() && main->ExamOverlay()->isHidden())
            Perform(InputTable::ForWheel(static_cast<QWheelEvent*>(event)->angleDelta().y()));
        return true;
    case QEvent::HoverMove:
        main->Activity(true);
        return true;
    default:
        return false;
    }
}

void Win::ToggleOnTop()
{
    onTop = !onTop;
    platform->OnTop(onTop);
    main->Head()->Pinned(onTop);
}

void Win::dragEnterEvent(QDragEnterEvent* event)
{
    if (CourseLink::Parse(CourseLink::Dropped(event->mimeData()), BuildSettings::ServerHost()))
        event->acceptProposedAction();
}

void Win::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    OpenLink(CourseLink::Dropped(event->mimeData()));
}

// ---------------------------------------------------------------- courses

void Win::Course(const QByteArray& library, const QByteArray& course, bool continuing)
{
    const int opening = state.Open(library, course, continuing);
    if (opening == 0)
        return;
    setCursor(Qt::WaitCursor);
    side->setEnabled(false);
    main->Loading(0, QString());
    QCoreApplication::processEvents();

    QSqlError error;
    const std::optional<CourseStore::Course> row = CourseStore::Find(library, course, &error);
    if (DbError(error) || !row) {
        EndOpening(opening);
        return;
    }
    QNetworkReply* reply = CourseRefresh::Send(network, library, course, row->sync);
    const CourseStore::Course copy = *row;
    connect(reply, &QNetworkReply::finished, this, [this, reply, copy, opening] { Refreshed(reply, copy, opening); });
}

// An opening that ends before it asked the server: the window waits no longer.
void Win::EndOpening(int opening)
{
    if (!state.Opened(opening, false))
        return;
    main->Logo();
    setCursor(Qt::ArrowCursor);
    side->setEnabled(true);
    QMetaObject::invokeMethod(this, &Win::OpenPendingLink, Qt::QueuedConnection);
}

void Win::Refreshed(QNetworkReply* reply, const CourseStore::Course& row, int opening)
{
    if (!state.IsOpening(opening))
        return;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) {
        Opened(status, 0, QString());
        return;
    }
    const QByteArray lid = state.Lid();
    const QByteArray cid = state.Cid();
    CourseDocuments documents{QJsonDocument::fromJson(row.info).object(), QJsonDocument::fromJson(row.data).array(),
                              UserStates::Load(lid)};
    storage = QDir(row.path);
    storage.mkpath(QStringLiteral("data"));
    if (reply->error() != QNetworkReply::NoError)
        main->Error(3, reply->error(), QString());
    else
        CourseRefresh::Read(reply->readAll(), lid, cid, documents);
    decoder->Course(storage, WinRules::RemoteBase(BuildSettings::CdnDomain(), lid, cid));

    QCoreApplication::processEvents();
    courseTitle = documents.info.value(QLatin1String("name")).toString();
    userState = documents.userState;
    // Before anything of the course is shown: texts and exams, a resumed
    // attempt's too, look their pictures up in the course's picture folder.
    const QDir pictures(storage.filePath(QStringLiteral("data")));
    const QString cover = documents.info.value(QLatin1String("img")).toString();
    main->Course(pictures, cover);
    side->OpenCourse(lid, cid, storage, documents.info, documents.data, documents.userState, ProgressStore::Course(lid, cid));
    main->ExamOverlay()->Course(lid, cid);
    Opened(0, 0, QString());
    CourseStore::SetLast(lid, cid, started);
    // The learner may have left the course while the opening ended.
    if (!state.CourseOpen() || state.Opening() != opening)
        return;
    if (const std::optional<ExamStore::Attempt> kept = ExamStore::OpenAttempt(lid, cid))
        Resume(*kept);
    FetchPictures(pictures, cover, documents.data);
    if (state.TakeContinue())
        ContinueWith(row.item);
}

// A course picture that had to be fetched first is shown when it arrives,
// unless an item has taken the area or the course has been left meanwhile;
// an exam page waiting for its question pictures gets them.
void Win::FetchPictures(const QDir& pictures, const QString& cover, const QJsonArray& items)
{
    const int opening = state.Opening();
    const auto present = std::make_shared<bool>(true);
    CourseImages images(network, pictures);
    images.Image(cover, [this, opening, pictures, cover, present] {
        if (!*present && opening == state.Opening() && state.Now() == WinState::Screen::Idle)
            main->Course(pictures, cover);
    });
    *present = false;
    images.Images(items, [this, opening] {
        if (opening == state.Opening() && state.CourseOpen())
            main->ExamOverlay()->PicturesArrived();
    });
}

void Win::Opened(int kind, int code, const QString& text)
{
    QCoreApplication::processEvents();
    // An attempt of a course that did not open stays kept until it does.
    if (kind != 0)
        main->Error(kind, code, text);
    state.Opened(state.Opening(), kind == 0);
    setCursor(Qt::ArrowCursor);
    side->setEnabled(true);
    QCoreApplication::processEvents();
    QMetaObject::invokeMethod(this, &Win::OpenPendingLink, Qt::QueuedConnection);
}

void Win::CloseCourse()
{
    if (!state.CourseOpen() || ExamActive())
        return;
    StopItem(true, false);
    state.Close();
    main->Logo();
    side->show();
    main->Sidebar(true);
    side->ShowCourses();
}

// ---------------------------------------------------------------- items

void Win::Activate(WContent* item)
{
    if (!item || !state.CourseOpen() || ExamActive())
        return;
    // The item on screen again changes nothing; a failed one starts anew.
    if (state.Current() == ItemOf(item) && state.Now() != WinState::Screen::MediaFailed)
        return;
    if (decoder->PendingPlays() > 1)
        return;
    StopItem(false, false);
    main->Loading(0, QString());
    WExam* gate = item->Gate();
    if (gate && !gate->Passed()) {
        state.Block(ItemOf(gate));
        main->Error(5, 0, QString());
        return;
    }
    if (item->Row().kind == ContentRow::MediaKind && !TakeFile(item->Row().media.id))
        return;
    item->SetCurrent(true);
    switch (item->Row().kind) {
    case ContentRow::MediaKind: {
        auto* media = static_cast<WMedia*>(item);
        progress.Start(state.Lid(), state.Cid(), media->Row().media.id);
        state.ShowMedia(ItemOf(item), decoder->Play(media->Row().media, media));
        break;
    }
    case ContentRow::TextKind:
        state.ShowText(ItemOf(item));
        main->Text(static_cast<WText*>(item));
        break;
    case ContentRow::ExamKind:
        state.ShowExam(ItemOf(item));
        main->Exam(static_cast<WExam*>(item));
        break;
    }
    Shown(item);
    ReportState();
}

// The scheduled downloads hold back for the item about to play, and the
// worker lets go of its file; one it cannot let go of (a drive that hangs)
// is not played, and the learner is told.
bool Win::TakeFile(const QByteArray& mid)
{
    if (side->Downloads()->SetPaused(true, mid))
        return true;
    ResumeDownloads();
    main->Picture();
    Tell(tr("File Busy."));
    return false;
}

void Win::ResumeDownloads()
{
    side->Downloads()->SetPlaying(QByteArray());
    side->Downloads()->SetPaused(false);
}

// The learner reached an item: "Continue" comes back to it, and a text is
// done once opened.
void Win::Shown(const WContent* item)
{
    const QByteArray& id = item->Row().id;
    if (id.isEmpty())
        return;
    CourseStore::SetItem(state.Lid(), state.Cid(), id);
    if (item->Row().kind == ContentRow::TextKind && ProgressStore::SetOpened(state.Lid(), state.Cid(), id))
        side->Course()->Opened(id);
}

void Win::StopItem(bool keepArea, bool ending)
{
    // A running attempt is never left unseen; only its own end leaves it.
    if (state.Now() == WinState::Screen::ExamRunning && !ending)
        return;
    Play(0);
    if (!keepArea)
        main->Picture();
    if (WContent* row = RowOf(state.Current()))
        row->SetCurrent(false);
    if (state.Current() && state.Plays(state.Current()->id))
        StopMedia(state.Current()->id, ending);
    else if (ending && decoder)  // none yet when the window closes while it is being built
        decoder->Stop(true);
    state.Stop();
    ReportState();
}

// Leaves the playing item: where it was left, what was watched of it, its
// report, and the scheduled downloads it held back.
void Win::StopMedia(const QByteArray& id, bool ending)
{
    ShowWatched(id, progress.Stop(viewing, ending));
    main->Foot()->Position(0);
    decoder->Stop(ending);
    ResumeDownloads();
}

// What is kept of a play, kept again now.
void Win::KeepProgress()
{
    if (state.Current() && state.Plays(state.Current()->id))
        ShowWatched(state.Current()->id, progress.Keep(viewing));
}

void Win::ShowWatched(const QByteArray& id, const std::optional<WatchedSeconds>& seen)
{
    if (seen)
        side->Course()->Watched(id, *seen);
}

void Win::DeleteFiles(WMedia* item)
{
    if (!item)
        return;
    // Only the item's own play stops; whatever else is on screen stays.
    const QByteArray id = item->Row().media.id;
    const bool own = state.Current() && state.Current()->id == id && state.MediaShown();
    if (state.Plays(id))
        StopItem(false, false);
    // The scheduled worker lets go of the files first, and the queue forgets
    // the item, so that nothing writes to them or fetches them again unasked.
    // A file still held (a drive that hangs) stays, and the learner is told.
    if ((own && !AwaitRelease()) || !side->Downloads()->Queue().Forget(state.Lid(), state.Cid(), {id})) {
        Tell(tr("File Busy."));
        return;
    }
    DeleteFailure::Show(this, CourseFiles::RemoveItem(storage.path(), id));
}

// A course tile's request: refused, with a word, while that course is open
// or being opened (its screen, its play and its progress are in use).
bool Win::RefuseHeld(const QByteArray& lid, const QByteArray& cid)
{
    if (!state.Holds(lid, cid))
        return false;
    Tell(tr("Course In Use."));
    return true;
}

// The scheduled worker lets go of the files and the queue forgets them
// first; a file another course of the library lists in the same folder
// stays.
void Win::DeleteCourseFiles(const QByteArray& lid, const QByteArray& cid)
{
    if (RefuseHeld(lid, cid))
        return;
    const CourseRemoval::Files files = CourseRemoval::FilesOf(lid, cid);
    if (!side->Downloads()->Queue().Forget(lid, cid, files.media)) {
        Tell(tr("File Busy."));
        return;
    }
    DeleteFailure::Show(this, CourseFiles::Delete(files.folder, files.media, files.pictures));
}

void Win::DeleteCourse(const QByteArray& lid, const QByteArray& cid)
{
    if (RefuseHeld(lid, cid))
        return;
    CourseRemoval::Course(lid, cid);
    side->ShowCourses();
}

// Files are not moved; the list shows the folder chosen, and warns when it
// is missing.
void Win::ChangeStorage(const QByteArray& lid, const QByteArray& cid, const QString& path)
{
    if (RefuseHeld(lid, cid))
        return;
    CourseStore::SetPath(lid, cid, path);
    side->ShowCourses();
}

// The decoder closes the stopped item's file a moment after the stop, and a
// file still open cannot be deleted everywhere.
bool Win::AwaitRelease() const
{
    return ReleaseWait::Until([this] { return decoder->PendingPlays() == 0; });
}

bool Win::ExamActive()
{
    if (state.Now() != WinState::Screen::ExamRunning)
        return false;
    Tell(tr("Exam Active."));
    return true;
}

void Win::ExamDone(WExam* exam, const QByteArray& result)
{
    Upload(-2, result, false);
    if (!exam || !exam->Passed())
        return;
    userState = ExamRules::WithPassed(userState, exam->Row().id);
    UserStates::Store(state.Lid(), userState);
    side->Course()->Passed(exam->Row().id);
}

void Win::ExamRunning(bool on)
{
    MExam* overlay = main->ExamOverlay();
    const WContent* shown = overlay->Exam();
    if (!shown || !state.Current() || ItemOf(shown) != *state.Current())
        return;
    state.ExamRunning(state.Page(), on);
    if (!on)
        ShowHeldNotice();
}

// A message held while the attempt ran comes under its result, which stays:
// the learner reads the result first.
void Win::ShowHeldNotice()
{
    const std::optional<WinState::Notice> notice = state.TakeHeld();
    if (!notice)
        return;
    auto* beside = new WNotice(notice->kind, notice->code, notice->text);
    if (!main->ExamOverlay()->Beside(beside)) {
        delete beside;
        ShowNotice(*notice);
        return;
    }
    HideSideFor(notice->kind);
}

// The server's answer counts only for the page that asked: an answer that
// arrives after the learner left the exam must not start it unseen.
void Win::CheckExam(const QByteArray& examId, const std::function<void(int, int)>& done)
{
    const quint64 page = state.Page();
    ExamCheck::Check(network, state.Lid(), examId, [this, page, done](int error, int wait) {
        if (state.IsPage(page))
            done(error, wait);
    });
}

// Attempts that a program ending mid-exam left open: the course of the
// first opens and its exam goes on with the answers and the time it had
// (every opening of a course resumes what it kept). One whose course is
// gone has nothing to go on in.
void Win::ResumeAttempt()
{
    for (const ExamStore::Attempt& attempt : ExamStore::OpenAttempts()) {
        if (CourseStore::Find(attempt.lid, attempt.cid)) {
            Course(attempt.lid, attempt.cid);
            return;
        }
        ExamStore::CloseAttempt(attempt.examId);
    }
}

// The attempt's exam is shown the way every item is (whatever plays is left
// first, nothing is shown past a refusal); then it goes on. Refused, it stays
// kept for the next opening of its course.
void Win::Resume(const ExamStore::Attempt& attempt)
{
    const int index = side->Course()->IndexOf(attempt.examId);
    WContent* row = index >= 0 ? side->Course()->Row(index) : nullptr;
    if (!row || row->Row().kind != ContentRow::ExamKind) {
        ExamStore::CloseAttempt(attempt.examId);
        return;
    }
    Activate(row);
    if (state.Now() == WinState::Screen::ExamPage && state.Current() == ItemOf(row))
        main->ExamOverlay()->Resume(static_cast<WExam*>(row), attempt);
}

// The course's last item again, as a click on its row would show it: a media
// item plays from where it was left when the "Continue Playback" setting is
// on (as every play does) and from its start when it is off; a gate not
// passed blocks it. An item the course no longer shows leaves the course
// open with nothing shown.
void Win::ContinueWith(const QByteArray& id)
{
    SCourse* course = side->Course();
    const int index = course->IndexOf(id);
    if (index >= 0)
        Activate(course->Row(index));
}

// A message of the server: never over a running exam (it waits until the
// attempt has ended), and whatever item it covers is left first, so that
// the screen and what the window believes it shows agree.
void Win::ShowNotice(const WinState::Notice& notice)
{
    if (!state.Show(notice))
        return;
    if (state.Current())
        StopItem(false, false);
    main->Error(notice.kind, notice.code, notice.text);
    HideSideFor(notice.kind);
}

// A build the server no longer supports leaves nothing to choose.
void Win::HideSideFor(int kind)
{
    if (kind != 550)
        return;
    side->hide();
    main->Sidebar(false);
}

void Win::Upload(int n, const QByteArray& data, bool queueOnly)
{
    reports.Upload(n, data, queueOnly, state.Lid(), state.Cid());
}

// ---------------------------------------------------------------- side area requests

void Win::SettingChanged(const QString& key)
{
    static const QStringList drawing{QStringLiteral("vgpu"), QStringLiteral("vhwd"), QStringLiteral("vquality")};
    if (drawing.contains(key))
        main->SurfaceSettingsChanged();
}

// A new instance takes over once this one has ended in order.
void Win::Restart()
{
    close();
    if (closed)
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}

void Win::ResetData()
{
    hide();
    StopItem(true, true);
    ResetDatabase();
}

void Win::Link(const QString& link)
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (!link.isEmpty())
        OpenLink(link);
}

void Win::OpenLink(const QString& link)
{
    if (ExamActive())
        return;
    if (state.Now() == WinState::Screen::Opening || side->AddingCourse()) {
        state.KeepLink(link);
        return;
    }
    // The open course's own link leaves it as it is.
    const std::optional<CourseLink::Ids> ids = CourseLink::Parse(link, BuildSettings::ServerHost());
    if (ids && state.CourseOpen()) {
        if (ids->lid == state.Lid() && ids->cid == state.Cid())
            return;
        CloseCourse();
    }
    side->AddCourse(link);
}

void Win::OpenPendingLink()
{
    if (state.Now() == WinState::Screen::Opening || side->AddingCourse())
        return;
    const QString link = state.TakeLink();
    if (!link.isEmpty())
        OpenLink(link);
}
