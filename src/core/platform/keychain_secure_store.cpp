#include "core/platform/keychain_secure_store.h"

#include "core/utils/log_categories.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include <memory>

namespace orvo {

namespace {

std::unique_ptr<QKeychain::Job> makeJob(const KeychainSecureStore::Job &request)
{
    std::unique_ptr<QKeychain::Job> job;
    switch (request.operation) {
    case KeychainSecureStore::Operation::read:
        job = std::make_unique<QKeychain::ReadPasswordJob>(request.service);
        break;
    case KeychainSecureStore::Operation::write: {
        auto write = std::make_unique<QKeychain::WritePasswordJob>(request.service);
        write->setTextData(request.value);
        job = std::move(write);
        break;
    }
    case KeychainSecureStore::Operation::remove:
        job = std::make_unique<QKeychain::DeletePasswordJob>(request.service);
        break;
    }
    job->setAutoDelete(false);
    // Never the plain-text settings file QtKeychain can fall back to.
    job->setInsecureFallback(false);
    job->setKey(request.key);
    return job;
}

// Whether a keychain service can answer at all. Windows and macOS always
// have one. Elsewhere QtKeychain reports a missing secret service only as
// "other error", the same as a real failure, so the session bus is asked
// once whether a secret service is running or can be started. The bus calls
// block, for a long while on a busy session: they run on a worker, so that
// the first read at start-up does not hold the window back.
QFuture<bool> keychainServiceExists()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    static const QFuture<bool> exists = QtConcurrent::run([] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        const QDBusConnectionInterface *busInterface =
            bus.isConnected() ? bus.interface() : nullptr;
        if (!busInterface)
            return false;
        const QStringList known = busInterface->registeredServiceNames().value() +
                                  busInterface->activatableServiceNames().value();
        for (const char *service : {"org.freedesktop.secrets", "org.kde.kwalletd6",
                                    "org.kde.kwalletd5", "org.kde.kwalletd"}) {
            if (known.contains(QLatin1String(service)))
                return true;
        }
        return false;
    });
    return exists;
#else
    return QtFuture::makeReadyFuture(true);
#endif
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, JobRunner runner)
    : service_(std::move(service)), runner_(std::move(runner))
{
}

QString KeychainSecureStore::storedName(const QString &key) const
{
    return service_ + QLatin1Char('/') + key;
}

QCoro::Task<KeychainSecureStore::JobResult> KeychainSecureStore::runQtKeychainJob(Job request)
{
    const bool serviceExists = co_await keychainServiceExists();
    if (!serviceExists)
        co_return JobResult{QKeychain::NoBackendAvailable,
                            QStringLiteral("no secret service on the session bus"),
                            {}};
    const auto job = makeJob(request);
    // Connected before the start, in case the job finishes at once.
    auto finished = qCoro(job.get(), &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    JobResult result{job->error(), job->errorString(), {}};
    if (const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job.get()))
        result.value = read->textData();
    co_return result;
}

QCoro::Task<KeychainSecureStore::Outcome> KeychainSecureStore::run(Job job, QString *value)
{
    const JobResult result = co_await runner_(std::move(job));
    switch (result.error) {
    case QKeychain::NoError:
        if (value)
            *value = result.value;
        co_return Outcome::done;
    case QKeychain::EntryNotFound:
        co_return Outcome::notFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        fallBackToMemory(result.errorText);
        co_return Outcome::unavailable;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    throw SecureStoreError("Secure store: " + result.errorText.toStdString());
}

void KeychainSecureStore::fallBackToMemory(const QString &reason)
{
    if (inMemory_)
        return;
    inMemory_ = true;
    qCWarning(platformLog).noquote() << "[SecureStore] No system keychain available (" + reason +
                                            "); secrets are kept in memory for this session only";
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (!inMemory_) {
        QString value;
        Job job{Operation::read, service_, storedName(key), {}};
        const Outcome outcome = co_await run(std::move(job), &value);
        switch (outcome) {
        case Outcome::done:
            co_return value;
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
        // The job is a named local: GCC 12 miscompiled the co_await of a
        // braced temporary inside the condition.
        Job job{Operation::write, service_, storedName(key), value};
        const Outcome outcome = co_await run(std::move(job));
        if (outcome != Outcome::unavailable)
            co_return;
    }
    memory_.insert(key, value);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    if (!inMemory_) {
        Job job{Operation::remove, service_, storedName(key), {}};
        const Outcome outcome = co_await run(std::move(job));
        if (outcome != Outcome::unavailable)
            co_return;
    }
    memory_.remove(key);
}

} // namespace orvo
