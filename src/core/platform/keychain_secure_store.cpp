#include "core/platform/keychain_secure_store.h"

#include "core/utils/log_categories.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QPromise>
#include <QThread>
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
// whether a secret service is running or can be started. The bus calls
// block, for a long while on a busy session; they are made on the keychain
// thread.
bool keychainServiceExists()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (!busInterface)
        return false;
    const QStringList known = busInterface->registeredServiceNames().value() +
                              busInterface->activatableServiceNames().value();
    for (const char *service : {"org.freedesktop.secrets", "org.kde.kwalletd6", "org.kde.kwalletd5",
                                "org.kde.kwalletd"}) {
        if (known.contains(QLatin1String(service)))
            return true;
    }
    return false;
#else
    return true;
#endif
}

// QtKeychain answers on the thread that started a job, through its event
// loop (on Linux, libsecret's replies come through GLib's main loop of that
// thread). On the GUI thread the session read at start-up could not even
// begin before the interface had loaded, a good 20 ms: the jobs run on a
// thread of their own, all on the same one, as QtKeychain queues them.
QObject *keychainThreadContext()
{
    static QObject *const context = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("Keychain"));
        auto *context = new QObject;
        context->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
        thread->start();
        // Stopped with the application, before the statics go; the thread
        // deletes the context as it finishes.
        qAddPostRoutine([] {
            QThread *thread = keychainThreadContext()->thread();
            thread->quit();
            thread->wait();
            delete thread;
        });
        return context;
    }();
    return context;
}

QFuture<KeychainSecureStore::JobResult> runOnKeychainThread(KeychainSecureStore::Job request)
{
    auto promise = std::make_shared<QPromise<KeychainSecureStore::JobResult>>();
    promise->start();
    QFuture<KeychainSecureStore::JobResult> future = promise->future();
    QMetaObject::invokeMethod(keychainThreadContext(), [request = std::move(request), promise] {
        // Asked once: a secret service that starts later is not looked for.
        static const bool serviceExists = keychainServiceExists();
        if (!serviceExists) {
            promise->addResult(KeychainSecureStore::JobResult{
                QKeychain::NoBackendAvailable,
                QStringLiteral("no secret service on the session bus"),
                {}});
            promise->finish();
            return;
        }
        QKeychain::Job *job = makeJob(request).release();
        QObject::connect(job, &QKeychain::Job::finished, job, [promise](QKeychain::Job *job) {
            KeychainSecureStore::JobResult result{job->error(), job->errorString(), {}};
            if (const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
                result.value = read->textData();
            promise->addResult(std::move(result));
            promise->finish();
            job->deleteLater();
        });
        job->start();
    });
    return future;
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
    co_return co_await runOnKeychainThread(std::move(request));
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
