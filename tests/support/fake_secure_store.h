#pragma once

#include "core/platform/secure_store.h"

#include <QMap>

namespace orvo::testing {

// A secure store in memory for tests. Like a real keychain it answers on a
// later turn of the event loop. `failWith` makes every call throw
// SecureStoreError; `writes` counts the writes.
class FakeSecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QMap<QString, QString> values;
    QString failWith;
    int writes = 0;
};

} // namespace orvo::testing
