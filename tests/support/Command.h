#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs an outside program to its end, as a shell would for the test.
class Command {
public:
    struct Result {
        int code = -1;  // -1 when it did not end on its own in time
        QString out;
        QString err;

        QString Output() const { return out + err; }
    };

    static Result Run(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
};
