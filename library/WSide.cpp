#include "library/WSide.h"

#include "app/config/Config.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "library/CourseAdder.h"
#include "library/CourseLink.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SWelcome.h"
#include "library/WContent.h"
#include "library/WMedia.h"
#include "net/BuildSettings.h"
#include "settings/SSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int SideWidth = 350;
}  // namespace

WSide::WSide(QNetworkAccessManager& network, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("side"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFixedWidth(SideWidth);
    setMinimumHeight(0);
    setLayoutDirection(Config::Get().leftToRight ? Qt::LeftToRight : Qt::RightToLeft);
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Below the player in a low window the side area may shrink to nothing.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    courses = new SCourses(this);
    welcome = new SWelcome(this);
    layout->addWidget(courses);
    layout->addWidget(welcome);
    adder = new CourseAdder(network, this, this);

    connect(courses, &SCourses::Open, this, &WSide::Open);
    connect(courses, &SCourses::Continue, this, &WSide::Continue);
    connect(courses, &SCourses::DownloadAll, this, &WSide::DownloadAll);
    connect(courses, &SCourses::DbFailed, this, &WSide::DbFailed);
    connect(courses, &SCourses::DeleteFiles, this, &WSide::DeleteCourseFiles);
    connect(courses, &SCourses::DeleteCourse, this, &WSide::DeleteCourse);
    connect(courses, &SCourses::ChangeStorage, this, &WSide::ChangeStorage);
    connect(courses, &SCourses::AddCourse, this, &WSide::AskCourseLink);
    connect(courses, &SCourses::Downloads, this, &WSide::ShowDownloads);
    connect(courses, &SCourses::Settings, this, &WSide::ShowSettings);
    connect(welcome, &SWelcome::AddCourse, this, &WSide::AskCourseLink);
    connect(welcome, &SWelcome::Downloads, this, &WSide::ShowDownloads);
    connect(welcome, &SWelcome::Settings, this, &WSide::ShowSettings);
    connect(adder, &CourseAdder::Open, this, &WSide::Open);
    connect(adder, &CourseAdder::Failed, this, &WSide::Failed);
    connect(adder, &CourseAdder::DbFailed, this, &WSide::DbFailed);
    connect(adder, &CourseAdder::Busy, this, &WSide::SetBusy);
    ShowCourses();
}

void WSide::Build()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    downloads = new SDownloads(this);
    settings = new SSettings(downloads, this);
    course = new SCourse(this);
    layout->addWidget(downloads);
    layout->addWidget(settings);
    layout->addWidget(course);
    connect(downloads->Back(), &QPushButton::clicked, this, &WSide::ShowCourses);
    connect(settings->Back(), &QPushButton::clicked, this, &WSide::ShowCourses);
    connect(settings, &SSettings::Changed, this, &WSide::SettingChanged);
    connect(settings, &SSettings::Restart, this, &WSide::Restart);
    connect(settings, &SSettings::ResetDatabase, this, &WSide::ResetDatabase);
    connect(course->Back(), &QPushButton::clicked, this, &WSide::CloseCourse);
    connect(course, &SCourse::Activate, this, &WSide::Activate);
    connect(course, &SCourse::AddDownload, this, &WSide::AddDownload);
    connect(course, &SCourse::DownloadAll, this, &WSide::DownloadOpen);
    connect(course, &SCourse::DeleteFiles, this, &WSide::DeleteFiles);
}

void WSide::HideAll()
{
    for (QWidget* screen : {static_cast<QWidget*>(course), static_cast<QWidget*>(settings),
                            static_cast<QWidget*>(downloads), static_cast<QWidget*>(welcome)}) {
        if (screen)
            screen->hide();
    }
    courses->hide();
}

void WSide::ShowCourses()
{
    HideAll();
    if (!courses->Load())
        welcome->show();
}

// Input that arrives while the list is disabled is dropped, so a second
// click cannot open another course while this one opens.
void WSide::HideCourses()
{
    courses->setEnabled(false);
    QCoreApplication::processEvents();
    courses->hide();
}

void WSide::ShowDownloads()
{
    if (!downloads)
        return;
    emit Logo();
    HideAll();
    downloads->show();
}

void WSide::ShowSettings()
{
    if (!settings)
        return;
    emit Logo();
    HideAll();
    settings->show();
}

void WSide::OpenCourse(const QByteArray& lid, const QByteArray& cid, const QDir& folder, const QJsonObject& info,
                       const QJsonArray& items, const QJsonObject& userState,
                       const QVector<ProgressStore::Item>& done)
{
    HideCourses();
    HideAll();
    const DownloadQueue* queue = &downloads->Queue();
    course->Load(folder, info, items, userState, done, [queue, lid, cid](const QByteArray& mid, bool low) {
        return queue->Listed(lid, cid, mid, low);
    });
}

void WSide::AskCourseLink()
{
    if (adder->Checking())
        return;
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("https://%1/…/…").arg(BuildSettings::ServerHost()));
    field->setLayoutDirection(Qt::LeftToRight);
    // A course link already copied is the likely one.
    const QString copied = QApplication::clipboard()->text().trimmed();
    if (CourseLink::Parse(copied, BuildSettings::ServerHost()))
        field->setText(copied);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    auto* text = new QLabel(tr("Course Link Ask."), body);
    text->setWordWrap(true);
    layout->addWidget(text);
    field->setParent(body);
    // The question names the field for a screen reader.
    text->setBuddy(field);
    layout->addWidget(field);
    auto* dialog = new WDialog(window());
    dialog->SetTitle(tr("Add Course"));
    dialog->SetWidget(body);
    dialog->AddButton(tr("Cancel"), nullptr);
    dialog->AddButton(tr("Add Course"), [this, field] { emit LinkGiven(field->text()); });
    dialog->open();
    field->setFocus();
}

void WSide::AddCourse(const QString& link)
{
    adder->Add(link);
}

bool WSide::AddingCourse() const
{
    return adder->Checking();
}

void WSide::Failed(const QString& message)
{
    auto* dialog = new WDialog(window());
    dialog->AddButton(tr("Close"), nullptr);
    dialog->SetText(message, true);
}

void WSide::SetBusy(bool busy)
{
    courses->setEnabled(!busy);
    welcome->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    emit Adding(busy);
}

void WSide::dragEnterEvent(QDragEnterEvent* event)
{
    if (CourseLink::Parse(CourseLink::Dropped(event->mimeData()), BuildSettings::ServerHost()))
        event->acceptProposedAction();
}

void WSide::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    emit LinkGiven(CourseLink::Dropped(event->mimeData()));
}
