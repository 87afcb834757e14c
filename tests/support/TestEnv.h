#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives a test process its own data folder, so that the program's database
// and settings never touch a user's files or another test's.
class TestEnv {
public:
    TestEnv();

    // The folder that holds "vt5.db".
    QString DataFolder() const;
    const QTemporaryDir& Root() const { return root; }

private:
    QTemporaryDir root;
};
