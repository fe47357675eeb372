/*
 * Gives every operation started through here the [Player] tag in the log.
 */
#include "features/player/presentation/detached_action.h"

#include "features/player/data/playback_log.h"

namespace orvo {

void runDetachedAction(QCoro::Task<> operation, QString name)
{
    runDetached(std::move(operation), QStringLiteral("[Player]"), std::move(name));
}

} // namespace orvo
