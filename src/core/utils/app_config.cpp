/*
 * Resolves each setting through a chain in which the first non-empty value wins, so an empty
 * variable or ini entry falls through to the next source. Nothing is cached: each call reads the
 * environment again and, if that gives nothing, the ini file.
 */
#include "core/utils/app_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace orvo {

QString AppConfig::value(const QString &key, const QString &fallback)
{
    const QByteArray env = qgetenv(("ORVO_" + key).toUtf8().constData());
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    // applicationDirPath() needs the application object, so a call made before it exists skips the
    // ini file.
    if (QCoreApplication::instance()) {
        const QString ini = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvo.ini"));
        if (QFileInfo::exists(ini)) {
            QSettings file(ini, QSettings::IniFormat);
            // "API_ORIGIN" becomes orvo/api_origin, which QSettings reads as key api_origin in
            // section [orvo].
            const QVariant v = file.value(QStringLiteral("orvo/") + key.toLower());
            if (v.isValid() && !v.toString().isEmpty())
                return v.toString();
        }
    }
    return fallback;
}

QString AppConfig::apiOrigin() { return value(QStringLiteral("API_ORIGIN"), QStringLiteral(ORVO_DEFAULT_API_ORIGIN)); }
QString AppConfig::webOrigin() { return value(QStringLiteral("WEB_ORIGIN"), QStringLiteral(ORVO_DEFAULT_WEB_ORIGIN)); }
QString AppConfig::lrclibOrigin() { return value(QStringLiteral("LRCLIB_ORIGIN"), QStringLiteral(ORVO_DEFAULT_LRCLIB_ORIGIN)); }
QString AppConfig::spotifyAccountsOrigin()
{
    return value(QStringLiteral("SPOTIFY_ACCOUNTS_ORIGIN"), QStringLiteral(ORVO_DEFAULT_SPOTIFY_ACCOUNTS_ORIGIN));
}
QString AppConfig::spotifyApiOrigin()
{
    return value(QStringLiteral("SPOTIFY_API_ORIGIN"), QStringLiteral(ORVO_DEFAULT_SPOTIFY_API_ORIGIN));
}
// These three have no compiled-in default and are empty when not configured.
QString AppConfig::spotifyClientId() { return value(QStringLiteral("SPOTIFY_CLIENT_ID")); }
QString AppConfig::spotifyClientSecret() { return value(QStringLiteral("SPOTIFY_CLIENT_SECRET")); }
QString AppConfig::crashEndpoint() { return value(QStringLiteral("CRASH_ENDPOINT")); }

} // namespace orvo
