/*
 * Resolves each setting when it is asked for, from an environment variable or else a built-in
 * default, and applies the process-wide TLS and proxy settings. Nothing is cached, so a changed
 * variable shows at the next call.
 */
#include "net/BuildSettings.h"

#include <QNetworkProxyFactory>
#include <QSslCertificate>
#include <QSslConfiguration>

QString BuildSettings::Value(const char* variable, const char* fallback)
{
    const QByteArray value = qgetenv(variable);
    // A variable set to an empty string counts as unset, so it cannot blank out a default.
    return value.isEmpty() ? QString::fromLatin1(fallback) : QString::fromUtf8(value);
}

QString BuildSettings::ServerHost()
{
    return Value("MARENDO_SERVER_HOST", "app.marendo.example");
}

QString BuildSettings::PublisherId()
{
    return Value("MARENDO_PUBLISHER", "5e1a0c3b7f2d4e6a8b9c0d1e");
}

QString BuildSettings::CdnDomain()
{
    return Value("MARENDO_CDN_DOMAIN", "cdn.marendo.example");
}

QString BuildSettings::CdnHostPattern()
{
    return Value("MARENDO_CDN_PATTERN", "http://dl%1");
}

QString BuildSettings::WebHost()
{
    return Value("MARENDO_WEB_HOST", "www.marendo.example");
}

QString BuildSettings::CaFile()
{
    return Value("MARENDO_CA_FILE", "");
}

QString BuildSettings::CourseFolder()
{
    return Value("MARENDO_COURSE_FOLDER", "");
}

void BuildSettings::ApplyTrust()
{
    const QString file = CaFile();
    if (file.isEmpty())
        return;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(file, QSsl::Pem);
    // A file that yields no certificate leaves the default configuration untouched.
    if (extra.isEmpty())
        return;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Adds to the default configuration's certificates instead of replacing them.
    tls.addCaCertificates(extra);
    // Existing TLS sockets keep their old configuration, so this has to run before the first
    // connection.
    QSslConfiguration::setDefaultConfiguration(tls);
}

void BuildSettings::ApplyProxy()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}
