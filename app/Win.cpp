#include "app/Win.h"

#include "app/WDialog.h"
#include "library/WSide.h"
#include "store/Database.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSqlError>

Win::Win()
{
    hide();
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setWindowModality(Qt::NonModal);
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::ClickFocus);
    setLayoutDirection(Qt::LeftToRight);
    setMinimumSize(352, 198);
    resize(900, 600);

    show();
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    startTimer(1000, Qt::CoarseTimer);
    setCursor(Qt::ArrowCursor);
}

bool Win::DbError(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    auto* dialog = new WDialog(this);
    dialog->AddButton(tr("Reset APP"), [] { ResetDatabase(); });
    dialog->SetText(tr("DB %1 Error.").arg(int(error.type())) + QStringLiteral("<br>") + error.text().toHtmlEscaped(), true);
    return true;
}

bool Win::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
        setAttribute(Qt::WA_Mapped);
        return true;
    case QEvent::Close:
        event->ignore();
        closed = true;
        hide();
        QCoreApplication::processEvents();
        QCoreApplication::quit();
        return true;
    default:
        return QFrame::event(event);
    }
}

void Win::Link(const QString& link)
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (link.isEmpty())
        return;
    if (auto* area = findChild<WSide*>())
        area->AddCourse(link);
}
