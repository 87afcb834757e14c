#pragma once

#include <QString>
#include <QtGlobal>

// A size in bytes as a learner reads it: in the largest unit of 1024 that
// leaves a whole part of at least 1, with one decimal below 10 ("1.5 GB",
// "9.9 MB") and none from 10 on ("12 GB", "350 MB"), a trailing ".0"
// dropped ("1 GB"). The unit's name is the interface language's.
class SizeText {
public:
    static QString Of(qint64 bytes);
};
