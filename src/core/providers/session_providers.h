#pragma once

#include "core/graph/graph.h"
#include "core/network/api_client.h"

namespace orvo {

// What core needs from the signed-in session, named here so that core never
// includes a feature. The auth feature defines these (auth_providers.cpp):
// the declarations point down, the definitions fill them in from above.

// How the backend client reaches the session.
struct SessionAccess {
    // The stored bearer token, read for each request.
    ApiClient::TokenSource token;
    // Signs out after a 401.
    ApiClient::OnUnauthorised signOut;
};
extern const graph::Provider<SessionAccess> sessionAccessProvider;

// Whether someone is signed in.
extern const graph::Provider<bool> signedInProvider;

} // namespace orvo
