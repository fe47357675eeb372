#pragma once

namespace orvo {

// How a registration ended. Only signedIn counts as success; createdNotSignedIn
// means the backend created the account but the sign-in that follows failed,
// so the screen can send the listener to the login page instead of claiming
// the name is taken.
enum class RegistrationResult { rejected, createdNotSignedIn, signedIn };

} // namespace orvo
