/*
 * Binds the secure credential store to its keychain implementation, handed out under the abstract
 * type so that an override can replace it.
 */
#include "core/platform/secure_store_provider.h"

#include "core/platform/keychain_secure_store.h"

namespace orvo {

const graph::Provider<std::shared_ptr<SecureStore>> secureStoreProvider(
    [](graph::Ref &) -> std::shared_ptr<SecureStore> {
        return std::make_shared<KeychainSecureStore>();
    },
    {.name = "secureStoreProvider"});

} // namespace orvo
