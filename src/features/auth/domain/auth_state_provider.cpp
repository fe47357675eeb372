#include "features/auth/domain/auth_state_provider.h"

#include "core/providers/app_providers.h"
#include "features/auth/data/account_data_cleanup.h"
#include "features/auth/data/auth_repository_provider.h"

namespace orvo {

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

} // namespace orvo
