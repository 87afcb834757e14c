#pragma once

#include <QString>

// Values fixed when the program is built. Each has a compiled default and can
// be overridden at run time by an environment variable, so that a test or the
// demo can point the program at a local course server.
class BuildSettings {
public:
    // MARENDO_SERVER_HOST: the application server's host name (also the help pages).
    static QString ServerHost();
    // MARENDO_PUBLISHER: the publisher identifier, 24 hexadecimal digits.
    static QString PublisherId();
    // MARENDO_CDN_DOMAIN: the content-delivery domain.
    static QString CdnDomain();
    // MARENDO_CDN_PATTERN: the content host prefix, "%1" being the host number.
    static QString CdnHostPattern();
    // MARENDO_WEB_HOST: the product web site's host name.
    static QString WebHost();
    // MARENDO_CA_FILE: an extra CA certificate file (PEM) to trust for TLS.
    static QString CaFile();
    // MARENDO_COURSE_FOLDER: the folder that added courses go into without
    // the user being asked for one (the demo); empty: the user chooses.
    static QString CourseFolder();

    // Adds the extra CA certificates, if any, to the default TLS configuration.
    // Certificate verification itself always stays on.
    static void ApplyTrust();
    // Requests go through the proxies the environment names (http_proxy,
    // https_proxy, no_proxy), as other desktop programs do.
    static void ApplyProxy();

private:
    static QString Value(const char* variable, const char* fallback);
};
