/*
 * Keeps a running total of opens, which grows when Count drains the inotify queue.
 */
#include "support/FileOpens.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

FileOpens::FileOpens(const QString& path) : queue(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (queue >= 0)
        watch = inotify_add_watch(queue, QFile::encodeName(path).constData(), IN_OPEN);
}

FileOpens::~FileOpens()
{
    if (queue >= 0)
        close(queue);
}

int FileOpens::Count()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = queue >= 0 ? read(queue, buffer, sizeof buffer) : -1;
        // The queue is non-blocking: once it is empty, read fails at once and the total is
        // complete.
        if (got <= 0)
            return opens;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0;
            // Events vary in length, so each step covers the header plus its len.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}
