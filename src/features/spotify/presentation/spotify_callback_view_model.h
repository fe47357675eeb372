#pragma once

#include "core/graph/graph_view_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The page a Spotify redirect reaches through the program's own /callback
// route: exchanges the code when the state is the one of the running
// authorisation, says how it went, and goes on to the library. The state is
// read from the page's location: a screen property of that name would clash
// with the state of a QML item.
class SpotifyCallbackViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code MEMBER code_)
    Q_PROPERTY(QString error MEMBER error_)

public:
    using GraphViewModel::GraphViewModel;
    explicit SpotifyCallbackViewModel(QObject *parent = nullptr) : GraphViewModel(parent) {}

    Q_INVOKABLE void handleCallback();

    // The web origin without trailing "/", followed by "/callback".
    static QString redirectUriFor(QString webOrigin);

private:
    QCoro::Task<> _handleCallback();
    void goToLibrary();

    QString code_;
    QString error_;
    bool started_ = false;
};

} // namespace orvo
