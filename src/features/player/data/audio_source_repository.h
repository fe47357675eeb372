#pragma once

#include "core/graph/graph.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class AppDatabase;

// Where the audio engine fetches a track from.
class AudioSourceRepository {
public:
    virtual ~AudioSourceRepository() = default;

    // Nothing when the track cannot be played; failures reach the caller.
    virtual QCoro::Task<std::optional<QUrl>> getStreamUrl(QString trackId) = 0;
};

// A downloaded track plays from its file; every other track from the
// backend's stream endpoint at the chosen quality, with the bearer token in
// the query (the engine cannot send headers).
class QobuzAudioSourceRepository : public AudioSourceRepository {
public:
    // Read anew at every request, so that a changed quality or a new sign-in
    // applies to the next track queued.
    struct Settings {
        std::function<QString()> apiBaseUrl;
        std::function<QString()> audioQuality;
        std::function<QCoro::Task<std::optional<QString>>()> token;
    };

    QobuzAudioSourceRepository(std::shared_ptr<AppDatabase> database, Settings settings);
    // The preferences and the auth repository of the graph.
    QobuzAudioSourceRepository(std::shared_ptr<AppDatabase> database, graph::Ref ref);

    QCoro::Task<std::optional<QUrl>> getStreamUrl(QString trackId) override;

    // The backend stream address: id, quality and (when a token is stored)
    // token, each percent-encoded.
    static QString streamAddress(const QString &baseUrl, const QString &trackId,
                                 const QString &quality, const std::optional<QString> &token);

private:
    std::shared_ptr<AppDatabase> database_;
    Settings settings_;
};

} // namespace orvo
