// libFuzzer entry point for the head of a request to the Spotify loopback
// listener: any bytes are refused with 400, 404 or 405 or read as a callback.
#include "features/spotify/data/redirect_request.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const orvo::RedirectRequest request = orvo::parseRedirectRequest(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    switch (request.refusal) {
    case 0:
        return 0;
    case 400:
    case 404:
    case 405:
        if (!request.state.isEmpty() || !request.code.isEmpty())
            std::abort();
        return 0;
    default:
        std::abort();
    }
}
