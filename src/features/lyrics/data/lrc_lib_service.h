#pragma once

#include "features/lyrics/domain/lyrics_model.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <memory>

namespace orvo {

// Looks lyrics up on LRCLIB by artist and title. It has its own HTTP client:
// no backend token, no response cache, no error snack bars.
class LrcLibService {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{15'000};
        std::chrono::milliseconds receive{15'000};
    };

    // origin: the service's address, e.g. "https://lrclib.net"; webOrigin
    // names this program inside the User-Agent.
    LrcLibService(QString origin, QString webOrigin, Timeouts timeouts);
    ~LrcLibService();
    LrcLibService(const LrcLibService &) = delete;
    LrcLibService &operator=(const LrcLibService &) = delete;

    // Synced lines when the service has them, else plain text, else not
    // found; every failure becomes an error model. Never throws.
    QCoro::Task<LyricsModel> getLyrics(QString artistName, QString trackName);

    const QString &userAgent() const { return userAgent_; }

private:
    static LyricsModel choose(const QByteArray &body);

    QString origin_;
    QString userAgent_;
    Timeouts timeouts_;
    std::unique_ptr<QNetworkAccessManager> http_;
};

} // namespace orvo
