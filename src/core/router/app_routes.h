#pragma once

#include "core/router/route_definition.h"

#include <QList>

namespace orvo {

// The route table of the program. A screen takes its route's parameters as
// properties of the same names (e.g. `required property string id`).
const QList<RouteDefinition> &appRoutes();

} // namespace orvo
