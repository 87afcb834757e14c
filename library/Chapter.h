#pragma once

#include <QString>

// A chapter mark of a media item: its name and its start in seconds.
struct Chapter {
    QString name;
    double time = 0;
};
