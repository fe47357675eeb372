#pragma once

#include "core/async/async_event.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>

namespace orvo {

// Lets the operations of one key run one after another, in the order they
// asked for their turn; operations of different keys overlap freely.
class KeyedSequence {
    struct Slot {
        AsyncEvent ended;
        bool over = false;
    };

public:
    // Held while an operation runs; the next one of the key starts once it
    // is destroyed.
    class Turn {
    public:
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&) = delete;
        ~Turn();

    private:
        friend class KeyedSequence;
        Turn(KeyedSequence *owner, QString key, std::shared_ptr<Slot> slot)
            : owner_(owner), key_(std::move(key)), slot_(std::move(slot))
        {
        }

        KeyedSequence *owner_;
        QString key_;
        std::shared_ptr<Slot> slot_;
    };

    KeyedSequence() = default;
    KeyedSequence(const KeyedSequence &) = delete;
    KeyedSequence &operator=(const KeyedSequence &) = delete;

    // Resumes once every earlier turn of the key has ended. The sequence
    // must outlive the turn.
    QCoro::Task<Turn> turn(QString key);

private:
    // The last turn asked for, per key with a turn outstanding.
    QHash<QString, std::shared_ptr<Slot>> last_;
};

} // namespace orvo
