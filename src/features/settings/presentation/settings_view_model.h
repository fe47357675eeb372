#pragma once

#include "core/graph/graph_view_model.h"
#include "core/providers/sound_settings_notifier.h"
#include "features/settings/presentation/choice_list_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The settings page: display language, audio quality, sound (loudness
// normalisation, equaliser), track-change notices, version, sign-out.
class SettingsViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    // "system", or the chosen language's code ("en", "fr").
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // The stored quality as it is ("low", "medium", "high" or anything else).
    Q_PROPERTY(QString audioQuality READ audioQuality NOTIFY audioQualityChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    // A desktop notification for each new track while the window is in the background.
    Q_PROPERTY(bool trackChangeNotice READ trackChangeNotice NOTIFY trackChangeNoticeChanged)
    // "System Default", "English", "French" with the values "system", "en", "fr".
    Q_PROPERTY(orvo::ChoiceListModel *languageChoices READ languageChoices CONSTANT)
    // Low, medium and high with their descriptions and stored codes.
    Q_PROPERTY(orvo::ChoiceListModel *qualityChoices READ qualityChoices CONSTANT)
    // Off, per track, per album ("off", "track", "album").
    Q_PROPERTY(orvo::ChoiceListModel *normalisationChoices READ normalisationChoices CONSTANT)
    // The presets, then the listener's own curve ("custom").
    Q_PROPERTY(orvo::ChoiceListModel *equaliserPresetChoices READ equaliserPresetChoices CONSTANT)
    // The band centres as shown ("31 Hz" ... "16 kHz"), lowest first.
    Q_PROPERTY(QStringList equaliserBands READ equaliserBands CONSTANT)
    // The gains in force (dB), one per band.
    Q_PROPERTY(QVariantList equaliserGains READ equaliserGains NOTIFY soundChanged)
    // dB added to the normalised level.
    Q_PROPERTY(double preamp READ preamp NOTIFY soundChanged)
    Q_PROPERTY(bool normalised READ normalised NOTIFY soundChanged)

public:
    explicit SettingsViewModel(QObject *parent = nullptr);

    QString language() const { return language_; }
    QString audioQuality() const { return audioQuality_; }
    QString version() const;
    bool trackChangeNotice() const { return trackChangeNotice_; }
    ChoiceListModel *languageChoices() const { return languageChoices_; }
    ChoiceListModel *qualityChoices() const { return qualityChoices_; }
    ChoiceListModel *normalisationChoices() const { return normalisationChoices_; }
    ChoiceListModel *equaliserPresetChoices() const { return equaliserPresetChoices_; }
    QStringList equaliserBands() const;
    QVariantList equaliserGains() const;
    double preamp() const { return sound_.preampDb; }
    bool normalised() const { return sound_.normalisation != LoudnessNormalisation::off; }

    // "system" follows the system language; the page switches at once.
    Q_INVOKABLE void setLanguage(const QString &choice);
    // The selection moves once the choice is saved.
    Q_INVOKABLE void setAudioQuality(const QString &quality);
    // The switch moves once the choice is saved.
    Q_INVOKABLE void setTrackChangeNotice(bool enabled);
    // Each sound choice takes effect once saved.
    Q_INVOKABLE void setNormalisation(const QString &normalisation);
    Q_INVOKABLE void setPreamp(double db);
    Q_INVOKABLE void setEqualiserPreset(const QString &preset);
    Q_INVOKABLE void setEqualiserBand(int band, double db);
    // Signs out, then shows the login page.
    Q_INVOKABLE void signOut();

signals:
    void languageChanged();
    void audioQualityChanged();
    void trackChangeNoticeChanged();
    void soundChanged();

private:
    QCoro::Task<> storeLanguage(QString choice);
    QCoro::Task<> storeAudioQuality(QString quality);
    QCoro::Task<> storeTrackChangeNotice(bool enabled);
    QCoro::Task<> changeSound(std::function<QCoro::Task<>(SoundSettingsNotifier &)> change);
    QCoro::Task<> signOutAndLeave();

    QString language_;
    QString audioQuality_;
    bool trackChangeNotice_ = false;
    ChoiceListModel *languageChoices_;
    ChoiceListModel *qualityChoices_;
    ChoiceListModel *normalisationChoices_;
    ChoiceListModel *equaliserPresetChoices_;
    SoundSettings sound_;
};

} // namespace orvo
