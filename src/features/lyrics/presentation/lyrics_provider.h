#pragma once

#include "core/graph/graph.h"
#include "features/lyrics/data/lrc_lib_service.h"
#include "features/lyrics/domain/lyrics_model.h"

#include <memory>

namespace orvo {

// The one LRCLIB client, at the deployment's LRCLIB origin.
extern const graph::Provider<std::shared_ptr<LrcLibService>> lrcLibServiceProvider;

} // namespace orvo
