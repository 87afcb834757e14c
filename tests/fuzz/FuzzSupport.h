#pragma once

// Small helpers shared by the fuzz targets: each target includes this header
// once, so everything here is inline.

#include "store/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: reported like a crash, so that
// libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

namespace Fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// The input cut at its zero bytes into at most `count` parts; the last part
// keeps any further zero bytes. Missing parts read as empty through value().
inline QList<QByteArray> Parts(const QByteArray& input, int count)
{
    QList<QByteArray> parts;
    int from = 0;
    while (parts.size() < count - 1) {
        const int zero = input.indexOf('\0', from);
        if (zero < 0)
            break;
        parts.append(input.mid(from, zero - from));
        from = zero + 1;
    }
    parts.append(input.mid(from));
    return parts;
}

// A scratch folder for the whole run, on memory when the system offers it.
inline const QTemporaryDir& Scratch()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/marendo-fuzz-XXXXXX")
                                          : QDir::temp().filePath(QStringLiteral("marendo-fuzz-XXXXXX")));
    return folder;
}

// The application object Qt's plugins and SQL driver expect.
inline void Application()
{
    static int argc = 1;
    static char name[] = "marendo-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

// The program's own database, created with its schema inside the scratch folder.
inline void Database()
{
    Application();
    qputenv("XDG_DATA_HOME", Scratch().path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
    if (!OpenDatabase()) {
        std::fprintf(stderr, "no database\n");
        std::abort();
    }
}

}  // namespace Fuzz
