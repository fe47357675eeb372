/*
 * Defines the provider whose callback opens the connection and wraps it in an AppDatabase.
 */
#include "database/app_database_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider(
    [](graph::Ref &) { return std::make_shared<AppDatabase>(openConnection()); },
    {.name = "appDatabaseProvider"});

} // namespace orvo
