#include "core/platform/keychain_secure_store.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <qt6keychain/keychain.h>

#include <memory>

namespace orvo {

namespace {
template <typename J> std::unique_ptr<J> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<J>(service);
    job->setAutoDelete(false);
    // Never the plain-text settings file QtKeychain can fall back to.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<KeychainSecureStore::Outcome> KeychainSecureStore::run(QKeychain::Job &job)
{
    // Connected before the start, in case the job finishes at once.
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(finished);
    switch (job.error()) {
    case QKeychain::NoError:
        co_return Outcome::done;
    case QKeychain::EntryNotFound:
        co_return Outcome::notFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        // What QtKeychain reports when no keychain service is reachable.
        fallBackToMemory(job.errorString());
        co_return Outcome::unavailable;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    throw SecureStoreError("Secure store: " + job.errorString().toStdString());
}

void KeychainSecureStore::fallBackToMemory(const QString &reason)
{
    if (inMemory_)
        return;
    inMemory_ = true;
    qWarning().noquote() << "[SecureStore] No system keychain available (" + reason +
                                "); secrets are kept in memory for this session only";
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (!inMemory_) {
        auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
        switch (co_await run(*job)) {
        case Outcome::done:
            co_return job->textData();
        case Outcome::notFound:
            co_return std::nullopt;
        case Outcome::unavailable:
            break;
        }
    }
    const auto it = memory_.constFind(key);
    co_return it == memory_.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    if (!inMemory_) {
        auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
        job->setTextData(value);
        if (co_await run(*job) != Outcome::unavailable)
            co_return;
    }
    memory_.insert(key, value);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    if (!inMemory_) {
        auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
        if (co_await run(*job) != Outcome::unavailable)
            co_return;
    }
    memory_.remove(key);
}

} // namespace orvo
