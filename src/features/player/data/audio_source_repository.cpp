/*
 * Decides where a track is played from. The cache table is asked first, and a file that is still
 * on disk wins; otherwise the current settings and token are read and joined into a stream
 * address. Errors from the database or the token lookup are not caught here and reach whoever
 * awaits the result.
 */
#include "features/player/data/audio_source_repository.h"

#include "core/providers/session_providers.h"
#include "core/providers/settings_providers.h"
#include "core/utils/log_categories.h"
#include "core/utils/token_redaction.h"
#include "database/app_database.h"
#include "database/track_cache_dao.h"

#include <QDebug>
#include <QFileInfo>

namespace orvo {

namespace {

// Encodes "&", "=" and the like, so a value cannot end its parameter early: "a&b" becomes "a%26b".
// The result is plain ASCII, which makes fromLatin1 lossless.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QobuzAudioSourceRepository::QobuzAudioSourceRepository(std::shared_ptr<AppDatabase> database,
                                                       Settings settings)
    : database_(std::move(database)), settings_(std::move(settings))
{
}

// Each function keeps its own copy of ref and reads the provider when called, not at construction.
QobuzAudioSourceRepository::QobuzAudioSourceRepository(std::shared_ptr<AppDatabase> database,
                                                       graph::Ref ref)
    : QobuzAudioSourceRepository(
          std::move(database),
          Settings{
              [ref]() mutable { return ref.read(apiBaseUrlProvider); },
              [ref]() mutable { return ref.read(audioQualityProvider); },
              [ref]() mutable { return ref.read(sessionAccessProvider).token(); },
          })
{
}

QString QobuzAudioSourceRepository::streamAddress(const QString &baseUrl, const QString &trackId,
                                                  const QString &quality,
                                                  const std::optional<QString> &token)
{
    QString address = baseUrl + QStringLiteral("/api/stream?id=") + queryValue(trackId) +
                      QStringLiteral("&quality=") + queryValue(quality);
    // Without a token the parameter is left out entirely rather than sent empty.
    if (token)
        address += QStringLiteral("&token=") + queryValue(*token);
    return address;
}

QCoro::Task<std::optional<QUrl>> QobuzAudioSourceRepository::getStreamUrl(QString trackId)
{
    const std::optional<CachedTrack> cached = co_await database_->trackCacheDao().getTrack(trackId);
    // The row alone is not enough: if the file has since been removed, the track is streamed.
    if (cached && cached->localFilePath && !cached->localFilePath->isEmpty() &&
        QFileInfo::exists(*cached->localFilePath))
        co_return QUrl::fromLocalFile(*cached->localFilePath);

    const QString baseUrl = settings_.apiBaseUrl();
    const QString quality = settings_.audioQuality();
    const std::optional<QString> token = co_await settings_.token();
    const QString address = streamAddress(baseUrl, trackId, quality, token);
    // The address carries the token, so it is redacted before it reaches the log.
    qCInfo(playbackLog).noquote() << QStringLiteral("[AudioSource] Using proxy stream URL: ") +
                                         redactToken(address);
    // The values are already encoded; strict mode parses the address without the corrections
    // tolerant mode would make.
    co_return QUrl(address, QUrl::StrictMode);
}

} // namespace orvo
