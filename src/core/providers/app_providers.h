#pragma once

#include "core/graph/graph.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace orvo {

class OrvoAudioHandler;

// The preferences store and the application-support directory are made by
// start-up and handed to the graph as overrides; their default bodies throw.
extern const graph::Provider<std::shared_ptr<QSettings>> sharedPreferencesProvider;
extern const graph::Provider<QString> appDirProvider;
// The single audio handler, made by start-up.
extern const graph::Provider<std::shared_ptr<OrvoAudioHandler>> audioHandlerProvider;

// The error a provider throws when start-up did not supply it.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace orvo
