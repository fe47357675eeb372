#pragma once

#include <QtGlobal>

#ifdef QT_DBUS_LIB

#include "core/platform/system_media_controls.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace orvo {

class MprisRootAdaptor;
class MprisPlayerAdaptor;

// The player on the session bus as an MPRIS 2 media player: desktops route
// the keyboard's media keys to it and show it in their now-playing panel.
// Without a session bus nothing is published and the program runs on.
class MprisMediaControls final : public QObject, public SystemMediaControls {
    Q_OBJECT
public:
    static constexpr const char *kServiceName = "org.mpris.MediaPlayer2.orvo";
    static constexpr const char *kObjectPath = "/org/mpris/MediaPlayer2";
    // Changes within this window reach the desktop as one signal.
    static constexpr std::chrono::milliseconds kCoalescing{100};

    MprisMediaControls(MediaControlsActions actions,
                       QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisMediaControls() override;

    void update(const NowPlaying &nowPlaying) override;
    void seeked(std::chrono::microseconds position) override;

    // The bus name taken; empty when nothing is published.
    QString serviceName() const { return serviceName_; }

    // LoopStatus: "None", "Playlist", "Track".
    static QString loopStatus(RepeatMode mode);
    // None for a text MPRIS does not define.
    static std::optional<RepeatMode> repeatModeFromLoopStatus(const QString &status);
    // A valid object path standing for the item, under the program's own prefix.
    static QString trackObjectPath(const QString &itemId);

private:
    friend class MprisRootAdaptor;
    friend class MprisPlayerAdaptor;

    QVariantMap metadata() const;
    QString playbackStatus() const;
    void changed(const char *interfaceName, const char *property, QVariant value);
    void flushChanges();

    MediaControlsActions actions_;
    QDBusConnection bus_;
    QString serviceName_;
    NowPlaying state_;
    MprisRootAdaptor *root_ = nullptr;
    MprisPlayerAdaptor *player_ = nullptr;
    QMap<QString, QVariantMap> pending_;
    QTimer flushTimer_;
};

} // namespace orvo

#endif
