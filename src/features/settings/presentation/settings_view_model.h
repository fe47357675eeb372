#pragma once

#include "core/graph/graph_view_model.h"
#include "features/settings/presentation/choice_list_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The settings page: display language, audio quality, track-change notices,
// version, sign-out.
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

public:
    explicit SettingsViewModel(QObject *parent = nullptr);

    QString language() const { return language_; }
    QString audioQuality() const { return audioQuality_; }
    QString version() const;
    bool trackChangeNotice() const { return trackChangeNotice_; }
    ChoiceListModel *languageChoices() const { return languageChoices_; }
    ChoiceListModel *qualityChoices() const { return qualityChoices_; }

    // "system" follows the system language; the page switches at once.
    Q_INVOKABLE void setLanguage(const QString &choice);
    // The selection moves once the choice is saved.
    Q_INVOKABLE void setAudioQuality(const QString &quality);
    // The switch moves once the choice is saved.
    Q_INVOKABLE void setTrackChangeNotice(bool enabled);
    // Signs out, then shows the login page.
    Q_INVOKABLE void signOut();

signals:
    void languageChanged();
    void audioQualityChanged();
    void trackChangeNoticeChanged();

private:
    QCoro::Task<> _setLanguage(QString choice);
    QCoro::Task<> _setAudioQuality(QString quality);
    QCoro::Task<> _setTrackChangeNotice(bool enabled);
    QCoro::Task<> _signOut();

    QString language_;
    QString audioQuality_;
    bool trackChangeNotice_ = false;
    ChoiceListModel *languageChoices_;
    ChoiceListModel *qualityChoices_;
};

} // namespace orvo
