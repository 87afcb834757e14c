#pragma once

#include <QString>

// The per-user SQLite database "vt5.db" on Qt's default connection.

// Why OpenDatabase failed, for the start-up failure dialog.
enum class DatabaseFailure {
    None,
    CannotOpen,  // the folder or file cannot be created or opened
    Unreadable,  // the file exists but is not a readable SQLite database
    Unusable,    // a newer program's database, or one whose upgrade failed; left as it was
};

// Opens or creates the database, creates the schema on first use, upgrades
// an older schema and imports the courses of an older "vt.db". Returns false
// when the program cannot use it.
bool OpenDatabase(DatabaseFailure* failure = nullptr);

// The folder that holds the database (created by OpenDatabase).
QString DatabaseFolder();

// Deletes the database file, starts a new instance of the program and quits.
void ResetDatabase();
