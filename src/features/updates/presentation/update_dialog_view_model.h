#pragma once

#include "core/graph/graph_view_model.h"
#include "features/updates/domain/update_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// What the update dialog shows, from updateProvider, and its two actions.
class UpdateDialogViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString savedText READ savedText NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)

public:
    explicit UpdateDialogViewModel(QObject *parent = nullptr);
    UpdateDialogViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    bool hasUpdate() const { return state_.availableUpdate.has_value(); }
    QString versionText() const;
    QString releaseNotes() const;
    QString errorText() const { return state_.error.value_or(QString()); }
    QString savedText() const;
    bool downloading() const { return state_.isDownloading; }
    double progress() const { return state_.downloadProgress; }
    QString percentText() const;

    // From now on, asks for the dialog (openRequested) each time an update
    // becomes available, and at once when one already is.
    Q_INVOKABLE void showIfNeeded();
    // Starts the download (when none is running) and leaves the dialog open.
    Q_INVOKABLE void update();
    // For the screen that opens: looks for a newer release.
    Q_INVOKABLE void checkForUpdates();

signals:
    void changed();
    void openRequested();

private:
    void watchState();

    UpdateState state_;
    bool listening_ = false;
};

} // namespace orvo
