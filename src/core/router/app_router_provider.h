#pragma once

#include "core/graph/graph.h"
#include "core/router/app_router.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvo {

// Where the program starts: the first free command-line argument when that is
// a path ("/album/deezer_302127"), else "/home".
extern const graph::Provider<QString> initialLocationProvider;

// The router. It watches the signed-in flag, so every sign-in and sign-out
// builds a new router that starts again at the initial location, where the
// sign-in guard then applies.
extern const graph::Provider<std::shared_ptr<AppRouter>> appRouterProvider;

// Opens the location of the id when it is present and not empty.
void pushIfId(graph::ProviderContainer &container, QString (*location)(const QString &),
              const std::optional<QString> &id);

} // namespace orvo
