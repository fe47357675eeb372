#pragma once

#include "core/platform/secure_store.h"

#include <QHash>

namespace QKeychain {
class Job;
}

namespace orvo {

// The system keychain through QtKeychain. Where no keychain service answers
// (a headless session, no secret service), secrets are kept in memory for
// this run only and one warning is logged; they are never written to a file.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Orvo"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Whether the store fell back to memory for this session.
    bool inMemory() const { return inMemory_; }

private:
    enum class Outcome { done, notFound, unavailable };

    // Runs a started job to its end; throws SecureStoreError for failures
    // other than "not found" and "no keychain".
    QCoro::Task<Outcome> run(QKeychain::Job &job);
    void fallBackToMemory(const QString &reason);

    QString service_;
    bool inMemory_ = false;
    QHash<QString, QString> memory_;
};

} // namespace orvo
