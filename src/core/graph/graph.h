#pragma once

// The provider graph: kinds, families, overrides, Ref and the container.
#include "core/graph/async_value.h"
#include "core/graph/provider_container.h"
#include "core/graph/providers.h"
#include "core/graph/state_notifier.h"
