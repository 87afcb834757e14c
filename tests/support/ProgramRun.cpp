/*
 * Runs the program's start-up while a 10 ms timer watches for its main window and then acts as the
 * user. Startup::Run blocks, so the steps can only run from inside its event loop.
 */
#include "support/ProgramRun.h"

#include "app/Startup.h"
#include "app/Win.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

int ProgramRun::Run(const QStringList& links, const std::function<void(Win&)>& steps)
{
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&driver, &steps] {
        // The window's construction runs events of its own; the user's part
        // begins once the program's loop runs.
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* win = qobject_cast<Win*>(top);
            if (!win || !win->isVisible())
                continue;
            // Stopped before the steps, which may run events themselves and would otherwise be
            // entered again by the next tick.
            driver.stop();
            steps(*win);
            win->close();
            return;
        }
    });
    driver.start(10);
    const int code = Startup::Run(*qApp, links);
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // The handle is a temporary, gone before removeDatabase, which wants no copy in use; false
        // keeps a closed connection from being opened.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    return code;
}
