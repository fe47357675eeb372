// libFuzzer entry point for HTTP date headers: any bytes give a UTC time or
// an invalid one, never a crash.
#include "core/network/http_date.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QDateTime parsed = orvo::parseHttpDate(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (parsed.isValid() && parsed.timeSpec() != Qt::UTC)
        std::abort();
    return 0;
}
