#pragma once

#include "core/graph/graph.h"
#include "features/updates/domain/update_notifier.h"

namespace orvo {

// The update check and installer download, for the whole run.
extern const graph::StateNotifierProvider<UpdateNotifier> updateProvider;

} // namespace orvo
