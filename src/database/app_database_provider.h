#pragma once

#include "core/graph/graph.h"
#include "database/app_database.h"

#include <memory>

namespace orvo {

// The program's one database, over the file in the documents directory.
// Kept for the whole run; never closed explicitly.
extern const graph::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider;

} // namespace orvo
