#pragma once

#include <string>

namespace orvo {

// Whether a certificate's subject, in X.500 text form ("CN=Orvo, O=Orvo SAS,
// C=FR", as CertNameToStr writes it), is the expected publisher's: the same
// attributes with the same values, in any order. The expected subject must
// name the organisation (O) and the name (CN): a display name alone can be
// had by anyone from any trusted authority. Plain C++, for the Windows check
// and its tests on every platform.
bool isPublisherSubject(const std::wstring &subject, const std::wstring &expected);

} // namespace orvo
