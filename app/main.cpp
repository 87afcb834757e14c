#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Startup::PrepareProcess();
    QApplication app(argc, argv);
    return Startup::Run(app, app.arguments().mid(1));
}
