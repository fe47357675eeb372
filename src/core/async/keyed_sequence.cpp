/*
 * Chains turns per key: each one waits on the slot that was newest in last_ when it asked.
 */
#include "core/async/keyed_sequence.h"

namespace orvo {

KeyedSequence::Turn::~Turn()
{
    // A moved-from Turn holds no slot and must not end the turn.
    if (!slot_)
        return;
    slot_->over = true;
    slot_->ended.fire();
    const auto it = owner_->last_.constFind(key_);
    // A later turn may have replaced the entry, which must then stay for newcomers to wait on.
    if (it != owner_->last_.cend() && *it == slot_)
        owner_->last_.erase(it);
}

QCoro::Task<KeyedSequence::Turn> KeyedSequence::turn(QString key)
{
    const std::shared_ptr<Slot> previous = last_.value(key);
    auto mine = std::make_shared<Slot>();
    last_.insert(key, mine);
    while (previous && !previous->over)
        co_await previous->ended;
    co_return Turn(this, std::move(key), std::move(mine));
}

} // namespace orvo
