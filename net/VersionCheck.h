#pragma once

#include <QByteArray>
#include <functional>

class QNetworkAccessManager;

// Asks the application server which builds it still supports.
class VersionCheck {
public:
    // The error kind a "minimum-latest" body calls for: 550 when this build is
    // no longer supported, 1 when a newer one exists, 0 otherwise (also for
    // any body of another form).
    static int Decide(const QByteArray& body);
    // GETs the version URL and calls done with the kind; failures are silent (0).
    static void Check(QNetworkAccessManager& network, std::function<void(int kind)> done);
};
