/*
 * Binds a view model to one container: the caller's, or the active scope's at construction.
 */
#include "core/graph/graph_view_model.h"

namespace orvo::graph {

GraphViewModel::GraphViewModel(QObject *parent)
    : GraphViewModel(ProviderScope::current(), parent)
{
}

GraphViewModel::GraphViewModel(ProviderContainer &container, QObject *parent)
    : QObject(parent), container_(&container)
{
}

} // namespace orvo::graph
