#pragma once

#include "core/platform/secure_store.h"

#include <QHash>
#include <qt6keychain/keychain.h>

#include <functional>

namespace orvo {

// The system keychain through QtKeychain. Where no keychain service exists
// at all (a headless session, no secret service), secrets are kept in
// memory for this run only and one warning is logged; they are never written
// to a file. Every other keychain failure (access denied, a failed write or
// delete) reaches the caller: silently keeping a token in memory would lose
// it at the next start, and a delete that did not happen would sign the old
// account back in.
//
// Entries are stored as "<service>/<key>": on Windows the credential name is
// all there is, and a bare "jwt_token" would be shared with any other program
// that uses the same library.
class KeychainSecureStore final : public SecureStore {
public:
    enum class Operation { read, write, remove };
    struct Job {
        Operation operation = Operation::read;
        QString service;
        QString key; // the stored name, namespaced
        QString value;
    };
    struct JobResult {
        QKeychain::Error error = QKeychain::NoError;
        QString errorText;
        QString value; // read only
    };
    // Runs one keychain job to its end. The default runs it through
    // QtKeychain; tests give their own.
    using JobRunner = std::function<QCoro::Task<JobResult>(Job)>;

    explicit KeychainSecureStore(QString service = QStringLiteral("Orvo"),
                                 JobRunner runner = runQtKeychainJob);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Whether the store fell back to memory for this session.
    bool inMemory() const { return inMemory_; }
    // The name an entry is stored under.
    QString storedName(const QString &key) const;

    static QCoro::Task<JobResult> runQtKeychainJob(Job job);

private:
    enum class Outcome { done, notFound, unavailable };

    // Throws SecureStoreError for failures other than "not found" and "no
    // keychain".
    QCoro::Task<Outcome> run(Job job, QString *value = nullptr);
    void fallBackToMemory(const QString &reason);

    QString service_;
    JobRunner runner_;
    bool inMemory_ = false;
    QHash<QString, QString> memory_;
};

} // namespace orvo
