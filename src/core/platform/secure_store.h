#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace orvo {

// A failure of the secure credential store (access denied, a failed delete).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The secure credential store: small secrets (bearer tokens) by key. Values
// never go to the preferences, a plain file or the log.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The stored value, or std::nullopt when there is none.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing an absent key is not an error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace orvo
