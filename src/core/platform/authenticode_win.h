#pragma once

#include <string>

namespace orvo {

// The outcome of checking a file's Authenticode signature.
struct AuthenticodeVerdict {
    bool trusted = false;
    // Why the file is not trusted, in French for the update dialog.
    std::wstring reason;
};

// Checks with WinVerifyTrust that the file carries a valid Authenticode
// signature whose chain Windows trusts, and that the signing certificate's
// full subject is `publisher` (isPublisherSubject). Blocking (revocation may be checked online):
// call it off the UI thread.
AuthenticodeVerdict verifyAuthenticode(const std::wstring &path, const std::wstring &publisher);

} // namespace orvo
