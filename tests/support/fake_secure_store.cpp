/*
 * Keeps values in a map in memory; each operation first awaits a zero delay, then throws if
 * failWith is set, before it touches the map.
 */
#include "support/fake_secure_store.h"

#include "core/async/async.h"

namespace orvo::testing {

QCoro::Task<std::optional<QString>> FakeSecureStore::read(QString key)
{
    co_await delay(std::chrono::milliseconds(0));
    if (!failWith.isEmpty())
        throw SecureStoreError(failWith.toStdString());
    const auto it = values.constFind(key);
    co_return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> FakeSecureStore::write(QString key, QString value)
{
    co_await delay(std::chrono::milliseconds(0));
    if (!failWith.isEmpty())
        throw SecureStoreError(failWith.toStdString());
    // Counts only writes that got past the failure check, including those that overwrite a key
    // with the same value.
    ++writes;
    values.insert(key, value);
}

QCoro::Task<> FakeSecureStore::remove(QString key)
{
    co_await delay(std::chrono::milliseconds(0));
    if (!failWith.isEmpty())
        throw SecureStoreError(failWith.toStdString());
    values.remove(key);
}

} // namespace orvo::testing
