#include "features/auth/auth_providers.h"

#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "core/providers/session_providers.h"
#include "core/providers/settings_providers.h"
#include "features/auth/data/account_data_cleanup.h"

namespace orvo {

const graph::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<AuthRepository>(ref.watch(apiBaseUrlProvider),
                                                ref.watch(secureStoreProvider));
    },
    {.name = "authRepositoryProvider"});

const graph::StateNotifierProvider<AuthNotifier> authStateProvider(
    [](graph::Ref &ref) {
        // The stores are looked up at sign-out time, not now: the database
        // must not open just because the flag is read.
        return std::make_shared<AuthNotifier>(
            ref.watch(authRepositoryProvider),
            [ref]() mutable { return clearAccountData(AccountDataCleanup::fromGraph(ref)); },
            [ref]() mutable -> QCoro::Task<> {
                // Only an unfinished sign-out opens the stores here.
                const auto preferences = ref.read(sharedPreferencesProvider);
                if (preferences && hasPendingAccountData(*preferences))
                    co_await retryPendingAccountData(AccountDataCleanup::fromGraph(ref));
            });
    },
    {.name = "authStateProvider"});

const graph::Provider<SessionAccess> sessionAccessProvider(
    [](graph::Ref &ref) {
        const std::shared_ptr<AuthRepository> repository = ref.watch(authRepositoryProvider);
        return SessionAccess{
            .token = [repository] { return repository->getToken(); },
            // Read at the time of the 401, never watched: signing out must not
            // rebuild the client.
            .signOut = [ref]() mutable { return ref.readNotifier(authStateProvider)->logout(); },
        };
    },
    {.name = "sessionAccessProvider"});

const graph::Provider<bool>
    signedInProvider([](graph::Ref &ref) { return ref.watch(authStateProvider); },
                     {.name = "signedInProvider"});

} // namespace orvo
