/*
 * Publishes the player on the session bus under the MPRIS interfaces, so that the desktop can show
 * and control it. Commands arrive at the two adaptors, which pass them to the caller's actions_;
 * they do not alter state_ themselves. The program reports its new state through update, which
 * stores it and collects the differences in pending_ until flushChanges sends them as signals.
 * Property reads are answered from state_ at once, except the position, which is asked of the
 * player. Without a bus connection the object only stores the state.
 */
#include "core/platform/mpris_media_controls.h"

#ifdef QT_DBUS_LIB

#include "core/utils/log_categories.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDebug>
#include <QGuiApplication>

#include <algorithm>

namespace orvo {

namespace {

constexpr const char *rootInterface = "org.mpris.MediaPlayer2";
constexpr const char *playerInterface = "org.mpris.MediaPlayer2.Player";
// The path MPRIS reserves for "no current track"; trackObjectPath gives it for an empty id.
constexpr const char *noTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// MPRIS counts time in signed 64-bit microseconds: three minutes are 180000000.
qlonglong micros(std::chrono::microseconds value)
{
    return static_cast<qlonglong>(value.count());
}

} // namespace

// org.mpris.MediaPlayer2: the application as a whole.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supported)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supported)

public:
    // The adaptor must be a child of the object registered on the bus, as Qt looks for adaptors
    // among its children; the parent also deletes it.
    explicit MprisRootAdaptor(MprisMediaControls *controls)
        : QDBusAbstractAdaptor(controls), controls_(controls)
    {
    }

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Orvo"); }
    // The desktop entry's name, by which the desktop finds the icon.
    QString desktopEntry() const { return QGuiApplication::desktopFileName(); }
    // Nothing can be opened from outside (see OpenUri).
    QStringList supported() const { return {}; }

public slots:
    void Raise() { controls_->actions_.raise(); }
    void Quit() { controls_->actions_.quit(); }

private:
    MprisMediaControls *controls_;
};

// org.mpris.MediaPlayer2.Player: playback.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MprisMediaControls *controls)
        : QDBusAbstractAdaptor(controls), controls_(controls)
    {
    }

    QString playbackStatus() const { return controls_->playbackStatus(); }
    QString loopStatus() const { return MprisMediaControls::loopStatus(state().repeat); }
    // A status that is none of the three known names is ignored. The property keeps its old value
    // until the program reports the new mode through update.
    void setLoopStatus(const QString &status)
    {
        if (const auto mode = MprisMediaControls::repeatModeFromLoopStatus(status))
            controls_->actions_.setRepeat(*mode);
    }
    // Playback runs at normal speed only.
    double rate() const { return 1.0; }
    // The minimum and maximum rate also read rate(), so clients see a range of 1.0 to 1.0 and a
    // written rate has no effect.
    void setRate(double) {}
    bool shuffle() const { return state().shuffle; }
    void setShuffle(bool shuffle) { controls_->actions_.setShuffle(shuffle); }
    QVariantMap metadata() const { return controls_->metadata(); }
    double volume() const { return state().volume; }
    // Clients may write any number: 1.4 becomes 1.0 and -0.2 becomes 0.0.
    void setVolume(double volume) { controls_->actions_.setVolume(std::clamp(volume, 0.0, 1.0)); }
    // Asked afresh on each read, since the position moves all the time and is not among the
    // changes update announces. Clients count on by themselves and learn of jumps through Seeked.
    qlonglong position() const { return micros(controls_->actions_.position()); }
    bool canGoNext() const { return state().canGoNext; }
    bool canGoPrevious() const { return state().canGoPrevious; }
    bool canPlay() const { return state().canPlay; }
    bool canPause() const { return state().canPause; }
    bool canSeek() const { return state().canSeek; }
    bool canControl() const { return true; }

public slots:
    void Next() { controls_->actions_.next(); }
    void Previous() { controls_->actions_.previous(); }
    void Pause() { controls_->actions_.pause(); }
    void PlayPause() { controls_->actions_.playPause(); }
    void Stop() { controls_->actions_.stop(); }
    void Play() { controls_->actions_.play(); }
    // The offset is relative and may be negative: at 10 s, an offset of -15 s is held at 0. In a
    // track of 200 s, +10 s from 195 s gives 205 s and skips to the next track, while exactly 200
    // s is still a seek. With an unknown length there is no upper limit.
    void Seek(qlonglong offset)
    {
        if (!state().canSeek)
            return;
        const auto target =
            std::max(controls_->actions_.position() + std::chrono::microseconds(offset),
                     std::chrono::microseconds(0));
        // Past the end the desktop means the next track.
        if (state().length && target > *state().length)
            controls_->actions_.next();
        else
            controls_->actions_.seek(target);
    }
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position)
    {
        // A request meant for a track that is no longer current is stale.
        if (!state().canSeek ||
            trackId.path() != MprisMediaControls::trackObjectPath(state().trackId))
            return;
        // Unlike Seek, a position outside the track is dropped, neither clamped nor taken as a
        // skip. The exact end is accepted.
        const std::chrono::microseconds target(position);
        if (target.count() < 0 || (state().length && target > *state().length))
            return;
        controls_->actions_.seek(target);
    }
    void OpenUri(const QString &, const QDBusMessage &message)
    {
        // The player plays the catalogue only; an outside address has no track.
        message.setDelayedReply(true);
        // The error is sent by hand; without the delayed-reply mark above, Qt would also answer
        // the call with an empty success.
        controls_->bus_.send(message.createErrorReply(
            QDBusError::NotSupported, QStringLiteral("Orvo cannot open addresses")));
    }

signals:
    void Seeked(qlonglong Position);

private:
    // A reference to the live state, so a read can already see a value whose change signal is
    // still waiting in pending_.
    const NowPlaying &state() const { return controls_->state_; }

    MprisMediaControls *controls_;
};

MprisMediaControls::MprisMediaControls(MediaControlsActions actions, QDBusConnection bus)
    : actions_(std::move(actions)), bus_(std::move(bus))
{
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kCoalescing);
    connect(&flushTimer_, &QTimer::timeout, this, &MprisMediaControls::flushChanges);
    // Returning here leaves root_ and player_ null, which is what update and seeked test before
    // they announce anything.
    if (!bus_.isConnected()) {
        qCInfo(platformLog).noquote()
            << QStringLiteral("[MediaControls] No session bus: media keys and the desktop's "
                              "player controls are not available");
        return;
    }
    // Both adaptors must exist before registerObject, which exports the ones it finds and relays
    // their signals, Seeked among them. The object is in turn registered before the bus name, so a
    // client that sees the name appear can query the player straight away.
    root_ = new MprisRootAdaptor(this);
    player_ = new MprisPlayerAdaptor(this);
    if (!bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                             QDBusConnection::ExportAdaptors)) {
        qCInfo(platformLog).noquote()
            << QStringLiteral("[MediaControls] Cannot publish the player: ") +
                   bus_.lastError().message();
        return;
    }
    // A second Orvo running takes a name of its own, as MPRIS asks.
    for (const QString &name : {QString::fromLatin1(kServiceName),
                                QString::fromLatin1(kServiceName) + QStringLiteral(".instance") +
                                    QString::number(QCoreApplication::applicationPid())}) {
        // The plain name is tried first; if it is taken, process 4321 asks for the same name with
        // ".instance4321" added. serviceName_ stays empty when neither is granted, and the
        // destructor then has no name to release.
        if (bus_.registerService(name)) {
            serviceName_ = name;
            return;
        }
    }
    qCInfo(platformLog).noquote() << QStringLiteral("[MediaControls] Cannot take a bus name: ") +
                                         bus_.lastError().message();
}

// The name goes before the object, so clients see the player leave before its path stops
// answering. Changes still waiting in pending_ are dropped.
MprisMediaControls::~MprisMediaControls()
{
    if (!serviceName_.isEmpty())
        bus_.unregisterService(serviceName_);
    if (root_)
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

void MprisMediaControls::update(const NowPlaying &next)
{
    // state_ is replaced before the comparisons because playbackStatus() and metadata() read it;
    // called earlier they would announce the old values. It is stored even without a bus.
    const NowPlaying previous = std::exchange(state_, next);
    if (!root_)
        return;
    if (previous.status != next.status)
        changed(playerInterface, "PlaybackStatus", playbackStatus());
    if (previous.repeat != next.repeat)
        changed(playerInterface, "LoopStatus", loopStatus(next.repeat));
    if (previous.shuffle != next.shuffle)
        changed(playerInterface, "Shuffle", next.shuffle);
    if (previous.volume != next.volume)
        changed(playerInterface, "Volume", next.volume);
    // Metadata is one property on the bus, so a change to any of these fields sends the whole map
    // again.
    if (previous.trackId != next.trackId || previous.title != next.title ||
        previous.artist != next.artist || previous.album != next.album ||
        previous.artUrl != next.artUrl || previous.length != next.length)
        changed(playerInterface, "Metadata", metadata());
    if (previous.canGoNext != next.canGoNext)
        changed(playerInterface, "CanGoNext", next.canGoNext);
    if (previous.canGoPrevious != next.canGoPrevious)
        changed(playerInterface, "CanGoPrevious", next.canGoPrevious);
    if (previous.canPlay != next.canPlay)
        changed(playerInterface, "CanPlay", next.canPlay);
    if (previous.canPause != next.canPause)
        changed(playerInterface, "CanPause", next.canPause);
    if (previous.canSeek != next.canSeek)
        changed(playerInterface, "CanSeek", next.canSeek);
}

void MprisMediaControls::seeked(std::chrono::microseconds position)
{
    if (!player_)
        return;
    // Whatever changed before the jump reaches the desktop first.
    flushChanges();
    // Qt relays the adaptor's signal to the bus, because the adaptor belongs to the registered
    // object.
    emit player_->Seeked(micros(position));
}

void MprisMediaControls::changed(const char *interfaceName, const char *property, QVariant value)
{
    // A later value overwrites an earlier one for the same property: volume 0.4 followed by 0.5
    // within one interval is sent once, as 0.5.
    pending_[QString::fromLatin1(interfaceName)].insert(QString::fromLatin1(property),
                                                        std::move(value));
    // A running timer is not restarted, so a steady stream of changes cannot put off the signal
    // for longer than one interval.
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

// Runs from the timer or directly from seeked. With nothing pending it sends nothing, so an extra
// call does no harm.
void MprisMediaControls::flushChanges()
{
    flushTimer_.stop();
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        // Qt does not emit PropertiesChanged for adaptor properties, so the signal is built by
        // hand, one for each interface.
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        // The last argument lists properties changed without a value; it is empty because the
        // values are sent along.
        signal << it.key() << it.value() << QStringList();
        bus_.send(signal);
    }
    pending_.clear();
}

QString MprisMediaControls::playbackStatus() const
{
    switch (state_.status) {
    case NowPlaying::Status::playing:
        return QStringLiteral("Playing");
    case NowPlaying::Status::paused:
        return QStringLiteral("Paused");
    case NowPlaying::Status::stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisMediaControls::metadata() const
{
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(trackObjectPath(state_.trackId))));
    // Without a track the map holds only the "no track" path, so fields left in state_ are not
    // shown.
    if (state_.trackId.isEmpty())
        return map;
    map.insert(QStringLiteral("xesam:title"), state_.title);
    // MPRIS expects a list of artists, so the single text is wrapped in one. Empty fields are left
    // out rather than sent blank.
    if (!state_.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{state_.artist});
    if (!state_.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), state_.album);
    if (!state_.artUrl.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), state_.artUrl.toString());
    // An unknown length is omitted; a 0 would claim a track of no duration.
    if (state_.length)
        map.insert(QStringLiteral("mpris:length"), micros(*state_.length));
    return map;
}

QString MprisMediaControls::loopStatus(RepeatMode mode)
{
    switch (mode) {
    case RepeatMode::off:
        break;
    case RepeatMode::all:
        return QStringLiteral("Playlist");
    case RepeatMode::one:
        return QStringLiteral("Track");
    }
    return QStringLiteral("None");
}

// The inverse of loopStatus; the two must keep the same three names. The comparison is
// case-sensitive, and an unknown name gives nullopt, so the caller can tell it from "None".
std::optional<RepeatMode> MprisMediaControls::repeatModeFromLoopStatus(const QString &status)
{
    if (status == QLatin1String("None"))
        return RepeatMode::off;
    if (status == QLatin1String("Playlist"))
        return RepeatMode::all;
    if (status == QLatin1String("Track"))
        return RepeatMode::one;
    return std::nullopt;
}

// Must give the same path for the same id each time, since SetPosition compares the client's path
// with a freshly built one. For example, "a-1_b" ends as "a_2d1_5fb", and an "é" becomes "_c3_a9",
// its two UTF-8 bytes.
QString MprisMediaControls::trackObjectPath(const QString &itemId)
{
    if (itemId.isEmpty())
        return QString::fromLatin1(noTrack);
    // Object paths allow [A-Za-z0-9_] only: every other byte, and "_" itself
    // so that two ids never meet, is written as "_" and two hex digits.
    QString path = QStringLiteral("/app/orvo/track/");
    for (const char byte : itemId.toUtf8()) {
        // char may be signed; without the cast the byte c3 would be formatted as a negative number
        // instead of two digits.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            path += QLatin1Char(char(c));
        else
            path += QStringLiteral("_%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return path;
}

} // namespace orvo

#include "mpris_media_controls.moc"

#endif
