#pragma once

#include <QLocale>
#include <QStringList>

class QApplication;
enum class DatabaseFailure;

// The start-up sequence of the program, split around the creation of the
// application object so that tests can run it on their own application.
class Startup {
public:
    // Before the application object exists: thread priority and Qt attributes.
    static void PrepareProcess();
    // Everything after the application object exists; returns the exit code.
    // links: course links to add or open, handed to the program that already
    // runs with the same data folder if there is one.
    static int Run(QApplication& app, const QStringList& links = {});

    // The language row that the first-run dialog preselects for a locale.
    static int PreselectedLanguage(const QLocale& locale);
    // Asks for the interface language on the first start and stores it.
    static void AskLanguage();
    // The direction the installed translation declares.
    static bool LeftToRight();
    // Shows the database failure dialog; returns its result.
    static int DatabaseFailed(DatabaseFailure failure);

private:
    // The failure dialog's reset button, shown before any translation is installed.
    static QString ResetCaption();
    static void RegisterFonts();
    static void InstallTheme();
};
