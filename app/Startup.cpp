#include "app/Startup.h"

#include "app/SingleInstance.h"
#include "app/StartFacts.h"
#include "app/Win.h"
#include "app/config/Config.h"
#include "app/look/Languages.h"
#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "errors/SupportLog.h"
#include "net/BuildSettings.h"
#include "store/Database.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QListWidget>
#include <QPalette>
#include <QThread>
#include <QTranslator>
#include <memory>

void Startup::PrepareProcess()
{
    QThread::currentThread()->setPriority(QThread::TimeCriticalPriority);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // A screen of ratio 1.25 or 1.5 is drawn at that ratio, not rounded to 1 or 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Icons are rendered at the screen's device pixels, not enlarged from logical ones.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
}

void Startup::RegisterFonts()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/fn.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/fb.ttf"));
}

void Startup::InstallTheme()
{
    // A transparent light role removes the shadow styles draw under disabled text.
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Disabled, QPalette::Light, QBrush(Qt::transparent));
    QApplication::setPalette(palette);
    qApp->setStyleSheet(Theme::StyleSheet());
}

int Startup::Run(QApplication& app, const QStringList& links)
{
    RegisterFonts();
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARENDO_VERSION));
    // The desktop matches the window to the installed desktop entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(MARENDO_APP_ID));
    // Before the database is opened: one program per data folder.
    SingleInstance instance(DatabaseFolder());
    switch (instance.Start(links)) {
    case SingleInstance::Role::Handed:
        return 0;
    case SingleInstance::Role::Silent:
        qWarning("Marendo is already running with the data folder %s but does not answer.",
                 qPrintable(QDir::toNativeSeparators(DatabaseFolder())));
        return 1;
    case SingleInstance::Role::First:
        break;
    }
    // Only the folder's own program writes its log.
    SupportLog::Open(DatabaseFolder());
    for (const QString& line : StartFacts::Program())
        SupportLog::Write(line);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/icon")));
    InstallTheme();
    BuildSettings::ApplyTrust();
    BuildSettings::ApplyProxy();

    DatabaseFailure failure;
    if (!OpenDatabase(&failure)) {
        const int code = DatabaseFailed(failure);
        SupportLog::Close();
        return code;
    }

    Config config;
    if (config.language.isEmpty())
        AskLanguage();

    auto translator = std::make_unique<QTranslator>();
    translator->load(QStringLiteral(":/qm/") + config.language + QStringLiteral(".qm"));
    QCoreApplication::installTranslator(translator.get());
    config.leftToRight = LeftToRight();
    for (const QString& line : StartFacts::Playback(config))
        SupportLog::Write(line);

    auto window = std::make_unique<Win>();
    // A close during the window's construction came before there was a loop to quit.
    if (window->Closed())
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Links come from this start's arguments and from later starts; a later
    // start without any only brings the window to the front.
    const auto hand = [&window](const QStringList& handed) {
        if (window->Closed())
            return;
        if (handed.isEmpty())
            window->Link(QString());
        for (const QString& link : handed)
            window->Link(link);
    };
    if (!links.isEmpty())
        hand(links);
    instance.SetReceiver(hand);
    const int code = app.exec();
    instance.SetReceiver(nullptr);
    window.reset();
    translator.reset();
    SupportLog::Write(QStringLiteral("ends with status %1").arg(code));
    SupportLog::Close();
    return code;
}

int Startup::PreselectedLanguage(const QLocale& locale)
{
    const int row = Languages::Names().indexOf(QLocale::languageToString(locale.language()));
    return row < 0 ? 1 : row;
}

void Startup::AskLanguage()
{
    WDialog dialog(nullptr);
    dialog.SetTitle(QCoreApplication::applicationName() + QStringLiteral(" Language"));
    auto* list = new QListWidget(&dialog);
    list->addItems(Languages::Names());
    list->setCurrentRow(PreselectedLanguage(QLocale::system()));
    dialog.SetWidget(list);
    dialog.AddButton(QStringLiteral("Select"), [&dialog] { dialog.setResult(QDialog::Accepted); });
    dialog.exec();
    // However the dialog was closed, the current row is the choice.
    Config::Get().SetLanguage(list->currentItem()->text());
}

bool Startup::LeftToRight()
{
    return QCoreApplication::translate("QObject", "direction") == QLatin1String("ltr");
}

QString Startup::ResetCaption()
{
    // No language has been read yet, so no translator is installed: the
    // button speaks the fallback language rather than showing its key.
    static const char* const key = QT_TRANSLATE_NOOP("Win", "Reset APP");
    QTranslator english;
    english.load(QStringLiteral(":/qm/") + Languages::Names().at(1));
    const QString caption = english.translate("Win", key);
    return caption.isEmpty() ? QString::fromLatin1(key) : caption;
}

int Startup::DatabaseFailed(DatabaseFailure failure)
{
    SupportLog::Write(failure == DatabaseFailure::Unreadable ? QStringLiteral("database failure shown: unreadable")
                                                            : QStringLiteral("database failure shown: cannot open"));
    WDialog dialog(nullptr);
    dialog.AddButton(QObject::tr("Close APP"), nullptr);
    // A database of a newer program is not this program's to reset: the
    // newer program may still be started on it.
    if (failure == DatabaseFailure::Unreadable) {
        // The file is kept until the user explicitly asks for a fresh one.
        dialog.AddButton(ResetCaption(), [] { ResetDatabase(); });
    }
    dialog.SetText(QStringLiteral("<div>") + QObject::tr("DbErr.") + QStringLiteral("</div>"), false);
    return dialog.exec();
}
