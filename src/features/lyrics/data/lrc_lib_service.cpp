/*
 * Searches the lyrics service by track and artist and turns the outcome into one LyricsModel.
 * getLyrics() builds the request, waits for the reply under a watchdog and sorts out transport
 * failures; choose() then picks one search result and decides which kind of lyrics it offers.
 * Exceptions derived from std::exception become error models, so callers read failures from the
 * model.
 */
#include "features/lyrics/data/lrc_lib_service.h"

#include "core/network/api_url.h"
#include "core/network/reply_watchdog.h"
#include "core/network/transport_error.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "features/lyrics/domain/lrc_parser.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>
#include <QScopedPointer>

#include <stdexcept>

namespace orvo {

namespace {

// A body LRCLIB should never send.
class LyricsShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString fetchFailure(const QNetworkReply &reply, const ReplyWatchdog &watchdog)
{
    // A received HTTP status wins over a watchdog timeout, and the reply's own error text is used
    // only when neither exists.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return TransportError::resolve(TransportErrorKind::badResponse, status.toInt()).text;
    if (const auto fired = watchdog.firedKind())
        return TransportError::resolve(*fired, std::nullopt).text;
    return reply.errorString();
}

} // namespace

LrcLibService::LrcLibService(QString origin, QString webOrigin, Timeouts timeouts)
    : origin_(std::move(origin)),
      userAgent_(QStringLiteral("Orvo/1.0.0 (") + webOrigin + QStringLiteral(")")),
      timeouts_(timeouts), http_(std::make_unique<QNetworkAccessManager>())
{
}

LrcLibService::~LrcLibService() = default;

QCoro::Task<LyricsModel> LrcLibService::getLyrics(QString artistName, QString trackName)
{
    QByteArray body;
    try {
        QNetworkRequest request(apiUrl(origin_, QStringLiteral("/api/search"),
                                       {{QStringLiteral("track_name"), trackName},
                                        {QStringLiteral("artist_name"), artistName}}));
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
        // Deletes the reply through the event loop on every way out, including the early returns.
        // The coroutine may be resumed from the reply's own signal, where deleting it directly
        // would be unsafe.
        QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http_->get(request));
        // Owned by the reply.
        const auto *watchdog = new ReplyWatchdog(reply.get(), timeouts_.connect, timeouts_.receive);
        // Waiting does not throw on a network error; it resumes once the reply has finished, so
        // status and error are checked by hand below.
        co_await reply.get();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Must come before the error check: Qt reports a 404 as a network error too, and it would
        // otherwise be shown as a failed fetch rather than as missing lyrics.
        if (status.isValid() && status.toInt() == 404)
            co_return LyricsModel::notFound();
        if (reply->error() != QNetworkReply::NoError) {
            const QString reason = fetchFailure(*reply, *watchdog);
            qCInfo(lyricsLog).noquote() << "[LrcLibService] Lyrics request failed:" << reason;
            co_return LyricsModel::error(QStringLiteral("Failed to fetch lyrics: ") + reason);
        }
        body = reply->readAll();
    } catch (const std::exception &error) {
        co_return LyricsModel::error(QStringLiteral("Failed to fetch lyrics: ") +
                                     QString::fromUtf8(error.what()));
    }
    // A separate try block keeps the messages apart: an exception here means an answer arrived but
    // could not be read.
    try {
        co_return choose(body);
    } catch (const std::exception &error) {
        qCInfo(lyricsLog).noquote() << "[LrcLibService] Unreadable lyrics answer:" << error.what();
        co_return LyricsModel::error(QStringLiteral("Failed to parse lyrics: ") +
                                     QString::fromUtf8(error.what()));
    }
}

LyricsModel LrcLibService::choose(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Checked before the parse error, because a bare null is not an object or array and
    // QJsonDocument may reject it. Here it means no lyrics, with surrounding whitespace allowed.
    if (body.trimmed() == "null")
        return LyricsModel::notFound();
    if (parseError.error != QJsonParseError::NoError)
        throw LyricsShapeError("the answer is not JSON: " + parseError.errorString().toStdString());
    if (!document.isArray())
        throw LyricsShapeError("the answer is not a list");
    const QJsonArray results = document.array();
    if (results.isEmpty())
        return LyricsModel::notFound();

    // The first result is the fallback, and the first one with non-empty synced text replaces it.
    // If result 1 has only plain lyrics and results 2 and 3 have synced ones, result 2 is chosen.
    QJsonValue chosen = results.first();
    for (const QJsonValue &candidate : results) {
        // Only objects can carry synced lyrics; other elements are passed over
        // here and fail below only when nothing better exists.
        if (!candidate.isObject())
            continue;
        const QJsonValue synced = candidate.toObject().value(QStringLiteral("syncedLyrics"));
        if (synced.isString() && !synced.toString().isEmpty()) {
            chosen = candidate;
            break;
        }
    }
    const JsonReader result = JsonReader::of(chosen, "search result");
    const auto synced = result.string({"syncedLyrics"});
    const auto plain = result.string({"plainLyrics"});
    const QJsonValue instrumental = result.json().value(QStringLiteral("instrumental"));
    // A missing or null flag is accepted and read as false below; any other non-boolean, such as
    // the string "true", makes the answer unreadable.
    if (!instrumental.isNull() && !instrumental.isUndefined() && !instrumental.isBool())
        throw JsonTypeError("instrumental is " + JsonReader::typeName(instrumental).toStdString() +
                            ", not a boolean");

    // The instrumental flag outranks any text the same result carries.
    if (instrumental.toBool(false))
        return LyricsModel::instrumental();
    if (synced && !synced->isEmpty()) {
        // Synced text that yields no lines is not an error: it falls through to the plain lyrics,
        // and to not found if those are empty too.
        auto lines = LrcParser::parse(*synced);
        if (!lines.isEmpty())
            return LyricsModel::synced(std::move(lines));
    }
    if (plain && !plain->isEmpty())
        return LyricsModel::plain(*plain);
    return LyricsModel::notFound();
}

} // namespace orvo
